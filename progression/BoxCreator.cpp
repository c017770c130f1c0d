/*
 * Places boxes by drawing points without replacement: a point leaves its list once a box stands on
 * it, so the component's own lists shrink while Start runs. place does this for one size, and
 * Start calls it once per size with that size's count, template and points. The field names go
 * along only to make its error messages precise.
 */
#include "progression/BoxCreator.h"

#include <stdexcept>
#include <string>

#include "foundation/Required.h"
#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& BoxCreator::type() {
    static const DescribedType d = Describe<BoxCreator>("BoxCreator")
                                       .field("CountS", &BoxCreator::CountS)
                                       .field("CountM", &BoxCreator::CountM)
                                       .field("CountL", &BoxCreator::CountL)
                                       .field("CountDead", &BoxCreator::CountDead)
                                       .field("boxS", &BoxCreator::boxS)
                                       .field("boxM", &BoxCreator::boxM)
                                       .field("boxL", &BoxCreator::boxL)
                                       .field("tower", &BoxCreator::tower)
                                       .field("dead", &BoxCreator::dead)
                                       .field("boxDead", &BoxCreator::boxDead)
                                       .field("PointS", &BoxCreator::PointS)
                                       .field("PointM", &BoxCreator::PointM)
                                       .field("PointL", &BoxCreator::PointL)
                                       .field("PointTower1", &BoxCreator::PointTower1)
                                       .field("PointTower2", &BoxCreator::PointTower2)
                                       .done();
    return d.type;
}

void BoxCreator::Start() {
    // The calls share one random source, so changing their order changes which draws fall to which
    // size.
    place(CountS, boxS, "boxS", PointS, "PointS");
    place(CountM, boxM, "boxM", PointM, "PointM");
    place(CountL, boxL, "boxL", PointL, "PointL");
}

void BoxCreator::place(int count, const TemplateRef& box, const char* boxField,
                       std::vector<ObjectRef>& points, const char* pointsField) {
    // A count of 0 or less never looks at the template, so that box field may then stay unset.
    for (int placed = 0; placed < count; ++placed) {
        // Tested before the draw, which needs at least one point. With a count of 3 and two
        // points, two boxes are placed and the message names box 3 of 3.
        if (points.empty())
            throw std::logic_error(gameObject().path() + ": BoxCreator." + pointsField +
                                   ": has no point left for box " + std::to_string(placed + 1) + " of " +
                                   std::to_string(count));
        // The result is used directly as an index, so this relies on range leaving out its upper
        // bound: four points must give 0 to 3.
        const int index = random().range(0, static_cast<int>(points.size()));
        const GameObject& point = required(points[static_cast<std::size_t>(index)], *this, pointsField);
        scene().instantiate(required(box, *this, boxField), point.transform().position(),
                            point.transform().rotation());
        // Without this a later draw could pick the same point again. After index 1 of A, B, C, the
        // next draw is between A and C.
        points.erase(points.begin() + index);
    }
}

} // namespace hex
