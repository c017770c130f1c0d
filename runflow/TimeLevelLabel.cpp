/*
 * Polls the clock every frame and touches the Text only when the level differs from the one last
 * written, which `shown_` remembers between frames.
 */
#include "runflow/TimeLevelLabel.h"

#include "foundation/Required.h"
#include "platform/serial/Describe.h"
#include "platform/ui/Text.h"
#include "player/RequiredParts.h"
#include "runflow/TimeLevelCtrl.h"

namespace hex {

const ComponentType& TimeLevelLabel::type() {
    static const DescribedType d = Describe<TimeLevelLabel>("TimeLevelLabel")
                                       .field("clock", &TimeLevelLabel::clock)
                                       .field("prefix", &TimeLevelLabel::prefix)
                                       .done();
    return d.type;
}

void TimeLevelLabel::Start() {
    required(clock, *this, "clock");
    requirePart(*this, GetComponent<Text>() != nullptr, "a Text on its object");
    // The clock counts up from 0, so -1 matches no level and the first Update writes the text even
    // at level 0.
    shown_ = -1;
}

void TimeLevelLabel::Update() {
    const int level = required(clock, *this, "clock").timeLevel;
    if (level == shown_) return;
    shown_ = level;
    GetComponent<Text>()->text = prefix + std::to_string(level);
}

} // namespace hex
