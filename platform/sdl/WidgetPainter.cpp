/*
 * Paints the interface by walking the object tree of each enabled canvas depth first, so what is
 * painted later covers what came before. The walk picks the painting for an object from its
 * components. Textured rectangles end in drawPart, plain shapes and radial fans go to the brush,
 * and texts go through label. A radial sprite fill passes through fan_ and fanUv_, whose points
 * must match index by index. The scaled art is given the output size before the first part is
 * drawn. A sprite that cannot be found costs only its own image, and the walk goes on.
 */
#include "platform/sdl/WidgetPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/sdl/DrawIndex.h"
#include "platform/sdl/Paint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchStick.h"

namespace hex::sdl {
namespace {

// The interface colours of the palette (tools/artgen/palette.txt).
constexpr SDL_Color kGlass{0x2c, 0x1f, 0x3d, 0x99};
constexpr SDL_Color kRim{0xd6, 0xcc, 0xe8, 0xff};
// The text shadow in drawText repeats these red, green and blue values as literals, so changing
// them here alone makes the two differ.
constexpr SDL_Color kDark{0x1a, 0x12, 0x25, 0xcc};
constexpr SDL_Color kLavender{0xb3, 0x8a, 0xe0, 0xff};

// How many sheet pixels the stick sheet's knob travels from the centre of its base.
constexpr float kStickSheetTravel = 19.0f;

SDL_FRect toRect(const UiRect& r) {
    return {r.min.x, r.min.y, r.size().x, r.size().y};
}

// Multiplies the colour's own alpha instead of replacing it, so a half-transparent colour at
// opacity 0.5 ends at a quarter. The clamp comes before the cast because a float outside 0 to 255
// has no defined Uint8 value: 200 * 1.5 gives 255.
SDL_Color withAlpha(SDL_Color c, float alpha) {
    c.a = static_cast<Uint8>(std::clamp(static_cast<float>(c.a) * alpha, 0.0f, 255.0f));
    return c;
}

// The outline of a radial fill of `rect`: clockwise from twelve o'clock over `amount` of a
// turn, as a fan around the centre (first point), corners included exactly, into `fan`.
void radialFan(const SDL_FRect& rect, float amount, std::vector<glm::vec2>& fan) {
    const glm::vec2 c(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
    const glm::vec2 half(rect.w * 0.5f, rect.h * 0.5f);
    const float turn = 2.0f * std::numbers::pi_v<float>;
    const float end = amount * turn;
    // The angle from twelve o'clock to the top right corner, 45 degrees for a square. The other
    // three corners follow by symmetry.
    const float corner = std::atan2(half.x, half.y);
    // Room for the most there can be: the start, four corners and the end. At amount 0.5 a square
    // gives 0, 45, 135 and 180 degrees, so the fan has five points with its centre.
    float angles[6] = {0.0f};
    std::size_t count = 1;
    for (float a : {corner, turn * 0.5f - corner, turn * 0.5f + corner, turn - corner})
        if (a < end) angles[count++] = a;
    angles[count++] = end;
    fan.assign(1, c);
    for (std::size_t i = 0; i < count; ++i) {
        const float a = angles[i];
        const glm::vec2 d(std::sin(a), -std::cos(a)); // screen y runs down
        // The distance along d to the left or right edge. A direction with almost no x never
        // reaches one, so infinity leaves the choice to the other axis and avoids dividing by
        // zero.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : INFINITY;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : INFINITY;
        // The nearer of the two edges is where the ray leaves the rectangle; at a corner angle
        // both distances agree.
        fan.push_back(c + d * std::min(tx, ty));
    }
}

} // namespace

void WidgetPainter::drawPart(const SpriteFrame& frame, const SDL_Rect& src, const SDL_FRect& dst,
                             SDL_Color tint) {
    // Both edges are rounded and the size is their difference, so parts sharing an edge meet
    // without a gap or overlap. With x 10.4 and width 5.2 the edges are 10 and 16, so the width is
    // 6, where rounding the width alone would give 5.
    const int left = static_cast<int>(std::lround(dst.x)), top = static_cast<int>(std::lround(dst.y));
    const SDL_Rect whole{left, top, static_cast<int>(std::lround(dst.x + dst.w)) - left,
                         static_cast<int>(std::lround(dst.y + dst.h)) - top};
    scaled_.draw(frame, src, whole, tint);
}

void WidgetPainter::draw(const Scene& scene) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(&brush_.renderer(), &w, &h);
    scaled_.beginFrame({w, h});
    for (const Canvas* canvas : DrawIndex::of(scene).canvases())
        if (canvas->isActiveAndEnabled())
            for (const Transform* child : canvas->transform().children())
                visit(*canvas, child->gameObject());
}

void WidgetPainter::visit(const Canvas& canvas, const GameObject& object) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.activeInHierarchy() || hiddenTouchControl(object, canvas)) return;
    // A button or slider with an Image of its own or on a child (an icon) is drawn by that image.
    bool ownImage = object.GetComponent<Image>() != nullptr;
    // Only direct children count, and an inactive child's Image counts as well.
    for (const Transform* child : object.transform().children())
        ownImage = ownImage || child->gameObject().GetComponent<Image>() != nullptr;
    // The image goes first so that the object's own text lands on top of it; the children then
    // cover both.
    if (const Image* image = object.GetComponent<Image>()) drawImage(*image);
    if (const Slider* slider = object.GetComponent<Slider>(); slider && !ownImage) drawSlider(*slider);
    if (const Button* button = object.GetComponent<Button>(); button && !ownImage) drawButton(*button);
    if (const TouchStick* stick = object.GetComponent<TouchStick>()) drawStick(*stick);
    if (const Text* text = object.GetComponent<Text>()) drawText(*text);
    for (const Transform* child : object.transform().children())
        visit(canvas, child->gameObject());
}

void WidgetPainter::drawImage(const Image& image) {
    const float amount = image.fillAmount();
    if (!(amount > 0.0f) || image.color.a <= 0.0f) return; // NaN too
    SDL_FRect dst = toRect(image.screenRect());
    const SDL_Color tint = withAlpha(toSdlColor(image.color), image.opacity);
    std::optional<SpriteFrame> frame;
    if (!image.sprite.empty()) {
        // An empty name means a plain block of colour, while a name that is not found draws
        // nothing.
        frame = atlas_.find(image.sprite);
        if (!frame) {
            warnings_.reportOnce(&image, image.sprite, [&] {
                return image.gameObject().path() + ": Image.sprite: no sprite \"" + image.sprite +
                       "\" in the sprite manifest";
            });
            return;
        }
    }
    // A full radial fill is just the rectangle, so it takes the ordinary path below.
    if (image.fillDirection == FillDirection::Radial && amount < 1.0f) {
        radialFan(dst, amount, fan_);
        if (!frame) {
            brush_.fillConvex(fan_, tint);
            return;
        }
        // The fan's points mapped back onto the frame for texture coordinates.
        const SDL_Rect& src = frame->rect();
        // Each point keeps its relative place: the middle of dst on a frame at x 32, 16 wide, maps
        // to sheet x 40.
        fanUv_.clear();
        for (const glm::vec2 p : fan_)
            fanUv_.push_back({static_cast<float>(src.x) + (p.x - dst.x) / dst.w * static_cast<float>(src.w),
                              static_cast<float>(src.y) + (p.y - dst.y) / dst.h * static_cast<float>(src.h)});
        brush_.fillFrameFan(*frame, fan_, fanUv_, tint);
        return;
    }
    // Without a frame the 1 by 1 source only stands in, so that the size test before drawing lets
    // a plain block through.
    SDL_Rect src = frame ? frame->rect() : SDL_Rect{0, 0, 1, 1};
    if (amount < 1.0f && image.fillDirection == FillDirection::Horizontal) {
        // Pixel art is cut at whole sheet pixels; a plain block at any width.
        const int kept = frame ? static_cast<int>(std::round(static_cast<float>(src.w) * amount)) : src.w;
        // The target shrinks by the share of sheet pixels kept, not by amount, so the art's scale
        // does not change. A frame 10 wide at 0.37 keeps 4 pixels and covers 0.4 of the width.
        dst.w *= frame ? static_cast<float>(kept) / static_cast<float>(src.w) : amount;
        src.w = kept;
    } else if (amount < 1.0f && image.fillDirection == FillDirection::Vertical) {
        // Fills from the bottom up, so both rectangles lose their top. A frame 20 high at 0.25
        // keeps its lowest 5 rows: the source moves down 15 and the target by three quarters of
        // its height.
        const int kept = frame ? static_cast<int>(std::round(static_cast<float>(src.h) * amount)) : src.h;
        const float share = frame ? static_cast<float>(kept) / static_cast<float>(src.h) : amount;
        dst.y += dst.h * (1.0f - share);
        dst.h *= share;
        src.y += src.h - kept;
        src.h = kept;
    }
    // A small amount can round to no sheet pixels at all: a frame 10 wide at 0.04 keeps none and
    // is not drawn.
    if (src.w <= 0 || src.h <= 0) return;
    if (frame)
        drawPart(*frame, src, dst, tint);
    else
        brush_.fillRect(dst, tint);
}

void WidgetPainter::drawText(const Text& text) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const Canvas* canvas = text.canvas();
    if (!canvas) return;
    // The font is sized for the canvas scale rather than stretched afterwards: size 14 at scale 2
    // is measured and drawn at 28 pixels, with a shadow offset of 2.
    const int pixels = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * canvas->scale()));
    const UiRect r = text.screenRect();
    const float x = text.align == TextAlign::Left    ? r.min.x
                    : text.align == TextAlign::Right ? r.max.x
                                                     : r.center().x;
    const float anchor = text.align == TextAlign::Left ? 0.0f : text.align == TextAlign::Right ? 1.0f : 0.5f;
    const SDL_Color colour = withAlpha(toSdlColor(text.color), text.opacity);
    // A drop shadow keeps light labels readable over the bright sky.
    const float drop = std::max(1.0f, static_cast<float>(pixels) / 14.0f);
    // The shadow must be drawn before the label to lie under it. Its alpha follows the label's,
    // 200 giving 150, so both fade together.
    label(text.text, pixels, SDL_Color{0x1a, 0x12, 0x25, static_cast<Uint8>(colour.a * 3 / 4)},
          {x + drop, r.center().y + drop}, {anchor, 0.5f});
    label(text.text, pixels, colour, {x, r.center().y}, {anchor, 0.5f});
}

void WidgetPainter::label(std::string_view text, int pixelSize, SDL_Color colour, glm::vec2 at,
                          glm::vec2 anchor) {
    if (text.empty()) return;
    // Measured at the same pixel size as it is drawn, or the anchor would miss. A label 50 wide
    // with anchor 1 at x 200 starts at 150.
    const glm::vec2 size(text_.measure(text, pixelSize));
    text_.draw(text, pixelSize, colour,
               {static_cast<int>(std::lround(at.x - anchor.x * size.x)),
                static_cast<int>(std::lround(at.y - anchor.y * size.y))});
}

glm::vec2 WidgetPainter::measure(std::string_view text, int pixelSize) {
    return glm::vec2(text_.measure(text, pixelSize));
}

void WidgetPainter::drawButton(const Button& button) {
    const UiRect r = button.screenRect();
    // Half the shorter side, so the disc stays round and inside a rectangle that is not square.
    const float radius = std::min(r.size().x, r.size().y) * 0.5f;
    // A button that takes no presses is dimmed, not hidden: the glass alpha of 153 drops to 61 at
    // full opacity.
    const float alpha = (button.acceptsPresses() ? 1.0f : 0.4f) * button.opacity;
    brush_.fillCircle(r.center(), radius, withAlpha(kGlass, alpha));
    brush_.strokeCircle(r.center(), radius - 1.5f, 3.0f, withAlpha(kRim, alpha * 0.8f));
}

void WidgetPainter::drawStick(const TouchStick& stick) {
    const Canvas* canvas = stick.canvas();
    if (!canvas) return;
    const float scale = canvas->scale();
    const glm::vec2 centre = stick.screenRect().center();
    // The knob offset is in canvas units with y up, so y is negated for the screen and the result
    // scaled to pixels.
    const glm::vec2 knob = centre + glm::vec2(stick.knobOffset().x, -stick.knobOffset().y) * scale;
    const float travel = stick.radius * scale; // pixels the knob may move
    // Faint at rest so it does not hide the level; clear while a thumb is on it.
    const float alpha = (stick.touched() ? 0.95f : 0.55f) * stick.opacity;
    const SDL_Color tint = withAlpha(SDL_Color{255, 255, 255, 255}, alpha);
    const auto base = atlas_.find("stick/base");
    const auto top = atlas_.find("stick/knob");
    // Both pictures are needed; if either is missing, the whole stick falls back to plain circles.
    if (base && top) {
        // Ties the art's size to the control's reach: a travel of 38 pixels draws the sheet at
        // twice its size, so the pictured knob moves as far as the real one.
        const float pixels = travel / kStickSheetTravel; // screen pixels per sheet pixel
        for (const auto& [frame, at] : {std::pair{*base, centre}, std::pair{*top, knob}}) {
            const SDL_Rect& src = frame.rect();
            const glm::vec2 corner = at - frame.sheet->pivot * pixels;
            drawPart(
                frame, src,
                {corner.x, corner.y, static_cast<float>(src.w) * pixels, static_cast<float>(src.h) * pixels},
                tint);
        }
        return;
    }
    brush_.fillCircle(centre, travel * 1.2f, withAlpha(kGlass, alpha));
    brush_.strokeCircle(centre, travel * 1.2f, 3.0f, withAlpha(kRim, alpha));
    brush_.fillCircle(knob, travel * 0.45f, withAlpha(kRim, alpha));
}

void WidgetPainter::drawSlider(const Slider& slider) {
    if (slider.fill) return; // its fill image shows the value
    const SDL_FRect r = toRect(slider.screenRect());
    brush_.fillRect(r, kDark);
    // A fifth of the height, at most 3 pixels, so a thin slider keeps a visible bar: height 10
    // gives 2.
    const float inset = std::min(r.h * 0.2f, 3.0f);
    // The value scales the width inside the border, clamped so the bar cannot leave the track. A
    // 200 by 20 slider at 0.5 gets a bar 97 wide and 14 high.
    const SDL_FRect bar{r.x + inset, r.y + inset,
                        (r.w - 2.0f * inset) * std::clamp(slider.normalizedValue(), 0.0f, 1.0f),
                        r.h - 2.0f * inset};
    brush_.fillRect(bar, kLavender);
}

} // namespace hex::sdl
