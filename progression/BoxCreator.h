#pragma once
// Places the run's treasure boxes before its first frame: `CountS` small boxes (`boxS`) on
// distinct points drawn at random from `PointS`, then the medium and the large ones the same way,
// each at its point's position and rotation, with no parent. No point receives two boxes.
//
// The loader refuses a count above its point list and a count above 0 without its box template
// (ProgressionSceneRules). `CountDead`, `tower`, `dead`, `boxDead`, `PointTower1` and
// `PointTower2` are kept for scenes that set them; nothing reads them.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"

namespace hex {

class BoxCreator : public Behaviour {
public:
    static const ComponentType& type();

    int CountS = 0, CountM = 0, CountL = 0;
    int CountDead = 0;
    TemplateRef boxS, boxM, boxL;
    TemplateRef tower, dead;
    std::vector<ObjectRef> boxDead;
    std::vector<ObjectRef> PointS, PointM, PointL;
    std::vector<ObjectRef> PointTower1, PointTower2;

    void Start();

private:
    void place(int count, const TemplateRef& box, const char* boxField, std::vector<ObjectRef>& points,
               const char* pointsField);
};

} // namespace hex
