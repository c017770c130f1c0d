#include "platform/sdl/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/common.hpp>

#include "platform/core/Scene.h"
#include "platform/media/AnimationSet.h"
#include "platform/media/Animator.h"
#include "platform/media/LineRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/sdl/DrawIndex.h"

namespace hex::sdl {
namespace {

float length(glm::vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Whether a thing reaching `radius` pixels around `p` can touch the screen.
bool onScreen(glm::vec2 p, float radius, const WorldView& view) {
    return p.x + radius >= 0.0f && p.y + radius >= 0.0f && p.x - radius <= view.screenSize.x &&
           p.y - radius <= view.screenSize.y;
}

// Moves a thing drawn with a body from where the body's transform is to where the body is drawn
// (Rigidbody2D::drawnPose): the whole subtree of the body shifts and turns with it.
struct BodyBlend {
    glm::vec2 from{0.0f}, to{0.0f};
    glm::vec2 turn{1.0f, 0.0f}; // cos, sin

    BodyBlend() = default;
    BodyBlend(const Rigidbody2D& body, float progress) {
        const Pose2D now = poseOf(body.transform()), drawn = body.drawnPose(progress);
        from = now.position;
        to = drawn.position;
        // Most bodies do not turn between steps: no trigonometry for them.
        if (drawn.angle != now.angle)
            turn = {std::cos(drawn.angle - now.angle), std::sin(drawn.angle - now.angle)};
    }
    glm::vec2 direction(glm::vec2 v) const {
        return {turn.x * v.x - turn.y * v.y, turn.y * v.x + turn.x * v.y};
    }
    glm::vec2 point(glm::vec2 p) const { return to + direction(p - from); }
};

BodyBlend blendOf(const Rigidbody2D* body, float progress) {
    return body && body->isActiveAndEnabled() ? BodyBlend(*body, progress) : BodyBlend();
}

} // namespace

std::uint64_t WorldPainter::sortKey(int order, bool sprite, std::uint32_t sequence) {
    // The order's sign bit flipped, so that negative orders come first as unsigned numbers too;
    // then the kind; then the creation order in the low 31 bits (more drawn things than a scene
    // could hold).
    const auto biased = static_cast<std::uint32_t>(order) ^ 0x80000000u;
    return (std::uint64_t{biased} << 32) | (std::uint64_t{sprite} << 31) | (sequence & 0x7fffffffu);
}

void WorldPainter::draw(const Scene& scene, const WorldView& view) {
    progress_ = scene.stepProgress();
    items_.clear();
    std::uint32_t sequence = 0;
    index_ = &DrawIndex::of(scene);
    for (const DrawIndex::Drawn& d : index_->drawn()) {
        if (!d.component->gameObject().activeInHierarchy()) continue;
        const int order = d.sprite ? static_cast<const SpriteRenderer&>(*d.component).sortingOrder : 0;
        items_.push_back({sortKey(order, d.sprite, sequence++), &d});
    }
    sortItems();
    drawn_ = 0;
    for (const Item& item : items_) {
        if (item.sprite())
            drawSprite(item, view);
        else
            drawLine(item, view);
    }
    brush_.flush();
}

void WorldPainter::sortItems() {
    // The items come in creation order, so those of one sorting order and kind (a key's bits
    // above the creation order) are in key order already: placing each group's items, in the
    // order they come, after all the smaller groups' sorts them as the whole keys would. A frame
    // holds a few groups and thousands of items, in long runs that a comparison sort handles
    // badly.
    const auto findGroup = [this](std::uint64_t g) {
        return std::lower_bound(groups_.begin(), groups_.end(), g,
                                [](const Group& a, std::uint64_t b) { return a.group < b; });
    };
    groups_.clear();
    for (const Item& item : items_)
        if (const std::uint64_t g = item.group(); groups_.empty() || groups_.back().group != g) {
            const auto at = findGroup(g);
            if (at == groups_.end() || at->group != g) groups_.insert(at, {g, 0});
        }
    // The runs of one group are long: look up the next item's group from the last one's.
    std::size_t last = 0;
    const auto groupOf = [&](std::uint64_t g) -> Group& {
        if (groups_[last].group != g) last = static_cast<std::size_t>(findGroup(g) - groups_.begin());
        return groups_[last];
    };
    for (const Item& item : items_)
        ++groupOf(item.group()).next;
    std::size_t start = 0;
    for (Group& group : groups_)
        start += std::exchange(group.next, start);
    sorted_.resize(items_.size());
    for (const Item& item : items_)
        sorted_[groupOf(item.group()).next++] = item;
    items_.swap(sorted_);
}

std::optional<SpriteFrame> WorldPainter::frameOf(const SpriteRenderer& s, const Animator* animator) {
    if (animator && animator->animationSet()) {
        const AnimationSet& set = *animator->animationSet();
        const SpriteSheet* sheet = atlas_.sheet(set.name);
        if (!sheet) {
            warnings_.reportOnce(&s, set.name, [&] {
                return s.gameObject().path() + ": Animator \"" + set.name +
                       "\" has no sheet in the sprite manifest";
            });
            return std::nullopt;
        }
        if (const auto frame = atlas_.frame(*sheet, animator->currentFrame())) return frame;
    }
    if (s.sprite.empty()) return std::nullopt; // nothing chosen yet: a sprite game code fills in
    const auto frame = atlas_.find(s.sprite);
    if (!frame)
        warnings_.reportOnce(&s, s.sprite, [&] {
            return s.gameObject().path() + ": SpriteRenderer.sprite: no sprite \"" + s.sprite +
                   "\" in the sprite manifest";
        });
    return frame;
}

void WorldPainter::drawSprite(const Item& item, const WorldView& view) {
    const auto& s = static_cast<const SpriteRenderer&>(*item.drawn->component);
    if (s.color.a <= 0.0f) return;
    const Transform& t = s.transform();
    const BodyBlend blend = blendOf(index_->bodyOf(*item.drawn), progress_);
    const glm::vec3 scale = t.lossyScale();
    const glm::vec2 origin = view.toScreen(blend.point(glm::vec2(t.position())));
    // Most of a crowd is off screen: culled before its frame is looked up and its axes turned.
    // No frame reaches further than the atlas's largest, so this lets through all that the
    // exact test below does (a pixel spare for rounding).
    const float farthest =
        (std::abs(scale.x) + std::abs(scale.y)) * view.pixelsPerUnit() * atlas_.largestFrame();
    if (!onScreen(origin, farthest + 1.0f, view)) return;
    const auto frame = frameOf(s, item.drawn->animator);
    if (!frame) return;
    // One walk up the chain for both axes (right() and up() would each turn it again).
    const glm::quat rotation = t.rotation();
    const glm::vec2 right = blend.direction(glm::vec2(rotation * glm::vec3(1.0f, 0.0f, 0.0f)));
    const glm::vec2 up = blend.direction(glm::vec2(rotation * glm::vec3(0.0f, 1.0f, 0.0f)));
    const float pixels = view.pixelsPerUnit() / frame->sheet->pixelsPerUnit; // screen pixels per sheet pixel
    // The world's y runs up, the screen's down.
    glm::vec2 xAxis = glm::vec2(right.x, -right.y) * (scale.x * pixels);
    glm::vec2 yAxis = glm::vec2(up.x, -up.y) * (scale.y * pixels);
    if (s.flipX) xAxis = -xAxis;
    if (s.flipY) yAxis = -yAxis;
    const SDL_Rect& rect = frame->rect();
    const float reach = (length(xAxis) + length(yAxis)) * static_cast<float>(std::max(rect.w, rect.h));
    if (!onScreen(origin, reach, view)) return;
    brush_.flush(); // the lines queued before it go under it
    brush_.drawFrame(*frame, origin, xAxis, yAxis, toSdlColor(s.color));
    if (s.flash.a > 0.0f) {
        Color flash = s.flash;
        flash.a *= s.color.a; // a faded sprite flashes as faintly
        brush_.drawFrameFlash(*frame, origin, xAxis, yAxis, toSdlColor(flash));
    }
    ++drawn_;
}

void WorldPainter::drawLine(const Item& item, const WorldView& view) {
    const auto& line = static_cast<const LineRenderer&>(*item.drawn->component);
    if (line.points.size() < 2 || line.color.a <= 0.0f) return;
    points_.clear();
    const Transform& t = line.transform();
    const BodyBlend blend = blendOf(index_->bodyOf(*item.drawn), progress_);
    const float width = std::max(line.width * view.pixelsPerUnit(), 1.0f);
    glm::vec2 low(INFINITY), high(-INFINITY);
    for (const glm::vec3& p : line.points) {
        // World-space points (a trail) were laid down by code, not by the body: left where they are.
        const glm::vec2 screen =
            view.toScreen(line.useWorldSpace ? glm::vec2(p) : blend.point(glm::vec2(t.transformPoint(p))));
        low = glm::min(low, screen);
        high = glm::max(high, screen);
        points_.push_back(screen);
    }
    if (!onScreen((low + high) * 0.5f, length(high - low) * 0.5f + width, view)) return;
    const SDL_Color core = toSdlColor(line.color);
    // A soft glow twice as wide under the line: trails read as light, not as sticks.
    SDL_Color glow = core;
    glow.a = static_cast<Uint8>(core.a / 3);
    brush_.queuePolyline(points_, width * 2.0f, glow);
    brush_.queuePolyline(points_, width, core);
    ++drawn_;
}

} // namespace hex::sdl
