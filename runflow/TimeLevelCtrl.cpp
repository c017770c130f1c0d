#include "runflow/TimeLevelCtrl.h"

#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"

namespace hex {

const ComponentType& TimeLevelCtrl::type() {
    // A cd of 0 or less would raise the level every frame: refused where the scene sets it.
    static const DescribedType d =
        Describe<TimeLevelCtrl>("TimeLevelCtrl")
            .field("timeLevel", &TimeLevelCtrl::timeLevel)
            .field("Levels", &TimeLevelCtrl::Levels)
            .fieldsOf(FieldTable{{checkedField<TimeLevelCtrl>(
                "cd", &TimeLevelCtrl::cd, [](float v) { return v > 0.0f; }, "expected a number above 0")}})
            .done();
    return d.type;
}

void TimeLevelCtrl::Start() {
    timeLevel = 0;
}

void TimeLevelCtrl::Update() {
    Levels += deltaTime();
    if (Levels >= cd) {
        Levels -= cd;
        timeLevel += 1;
    }
}

} // namespace hex
