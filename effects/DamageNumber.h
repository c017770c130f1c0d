#pragma once
// A pooled damage number: a row of digit sprites (the SpriteRenderers of its children, left to
// right) that shows a whole number, rises `rise` world units over `seconds` of game time
// while it fades out, then goes back to the pool that made it. Digits come from the sheet
// `sheet` (frames "0" to "9"); a critical hit is drawn in `criticalColor` and `criticalScale`
// times larger, a normal one in `color`. The shown digits sit centred on the object; a number
// longer than the row shows as nines. Showing a number assigns short sprite names only: no
// allocation per hit.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/serial/Codecs.h"

namespace hex {

class SpriteRenderer;

class DamageNumber : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    std::string sheet;
    float seconds = 0.0f; // above 0
    float rise = 0.0f;    // world units
    float spacing = 0.0f; // world units between digit centres
    Color color;
    Color criticalColor;
    float criticalScale = 1.0f;

    // Shows `amount` (rounded to a whole number, at least 1) from where it stands now.
    void Show(float amount, bool critical);
    // The number it shows ("" while idle), for tests and dumps.
    const std::string& shown() const { return shown_; }

    // No digit child, or a `seconds` of 0 or less, is a scene error.
    void Awake();

private:
    Routine Float();
    void fade(float alpha);

    std::vector<Ref<SpriteRenderer>> digits_;
    std::string shown_;
    Color tint_;
    float startY_ = 0.0f;
    float fadedTo_ = -1.0f; // the strength the digits were last painted at
};

} // namespace hex
