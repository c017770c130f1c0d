#pragma once
// A picture on the canvas: a sprite (or a plain colour block when `sprite` is empty), tinted by
// `color` and cut to `fillAmount` along `fillDirection` (cooldown dials, health and reload
// bars). Horizontal fills grow from the left edge, vertical ones from the bottom, radial ones
// clockwise from twelve o'clock.
#include <string>

#include "platform/serial/Codecs.h"
#include "platform/ui/Widget.h"

namespace hex {

enum class FillDirection { Horizontal, Vertical, Radial };

template <> struct EnumNames<FillDirection> {
    static constexpr std::pair<FillDirection, const char*> names[] = {
        {FillDirection::Horizontal, "horizontal"},
        {FillDirection::Vertical, "vertical"},
        {FillDirection::Radial, "radial"}};
};

class Image : public Widget {
public:
    static const ComponentType& type();

    // Scene fields (and fillAmount, below).
    std::string sprite; // "sheet" or "sheet/frame" of the sprite manifest
    Color color;
    FillDirection fillDirection = FillDirection::Horizontal;

    float fillAmount() const { return fillAmount_; }
    // Clamped to [0, 1] (a NaN stays NaN).
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

} // namespace hex
