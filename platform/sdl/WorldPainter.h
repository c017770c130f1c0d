#pragma once
// Draws the scene's sprites and lines over the level: every active SpriteRenderer (its frame
// from its Animator's state, else from `sprite`) and LineRenderer, lowest sorting order first;
// at equal order lines go under sprites (a trail behind its bullet), then creation order.
// Sprites follow their object's world pose: position, rotation, scale, flipX/flipY, and a
// rotation whose right axis points left (the half turn about y that faces the character left)
// draws mirrored; a sprite's `flash` is laid over it in its silhouette. Things wholly off screen
// are skipped before any other work (a sprite's missing frame is reported once it comes on screen). Anything
// on or below a body is drawn where the body is drawn between physics steps (Rigidbody2D::drawnPose), so
// motion stepped at the physics rate reads smooth at the screen's. Lines that follow one another in that
// order are drawn together in one call.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/sdl/DrawIndex.h"
#include "platform/sdl/Paint.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/Warnings.h"
#include "platform/sdl/WorldView.h"

namespace hex {
class Animator;
class Component;
class Scene;
class SpriteRenderer;
} // namespace hex

namespace hex::sdl {

class WorldPainter {
public:
    // Keeps references to all three; they must outlive the painter.
    WorldPainter(Brush& brush, const SpriteAtlas& atlas, Warnings& warnings)
        : brush_(brush), atlas_(atlas), warnings_(warnings) {}

    void draw(const Scene& scene, const WorldView& view);
    // Sprites and lines the last draw() put on screen.
    std::size_t drawnLastFrame() const { return drawn_; }

private:
    struct Item {
        // Sorting order, then lines before sprites, then creation order, packed into one number
        // that sorts the same (sortKey): a crowd's thousand items sort by plain compares.
        std::uint64_t key;
        const DrawIndex::Drawn* drawn;
        bool sprite() const { return (key >> 31 & 1) != 0; }
        std::uint64_t group() const { return key >> 31; } // sorting order and kind
    };
    struct Group {
        std::uint64_t group;
        std::size_t next; // its count, then where its next item goes
    };
    static std::uint64_t sortKey(int order, bool sprite, std::uint32_t sequence);
    std::optional<SpriteFrame> frameOf(const SpriteRenderer& sprite, const Animator* animator);
    // Into key order (sortKey), by groups.
    void sortItems();
    void drawSprite(const Item& item, const WorldView& view);
    void drawLine(const Item& item, const WorldView& view);

    Brush& brush_;
    const SpriteAtlas& atlas_;
    Warnings& warnings_;
    const DrawIndex* index_ = nullptr; // the scene's, during draw()
    std::vector<Item> items_;          // kept between frames: no allocation once grown
    std::vector<Item> sorted_;         // the same, for sortItems
    std::vector<Group> groups_;
    std::vector<glm::vec2> points_;
    std::size_t drawn_ = 0;
    float progress_ = 0.0f; // of the scene's clock between physics steps, for this draw
};

} // namespace hex::sdl
