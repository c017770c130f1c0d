#pragma once
// The components a drawn frame looks for, found by one walk over the scene and kept until the
// scene's objects change: every SpriteRenderer (with the Animator that picks its frame) and
// LineRenderer (what the world painter sorts), and each object's first Canvas, Camera, Tilemap
// and TiledObjects, all in creation order and active or not (each frame checks which are
// active). A crowded scene holds tens of thousands of objects, most of them idle copies in pools:
// walking them all once for each painter cost more than the drawing itself.
//
// The index rides on the scene as one of its systems, so it goes with the scene. It is walked
// again when an object or a component has been made or an object destroyed since
// (Scene::objectsMade, Scene::componentsMade and the number of objects) and when the scene
// reloads.
#include <cstdint>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace hex {
class Animator;
class Camera;
class Canvas;
class Component;
class Rigidbody2D;
class Scene;
class Tilemap;
class TiledObjects;
class Transform;
} // namespace hex

namespace hex::sdl {

class DrawIndex : public SceneSystem {
public:
    struct Drawn {
        const Component* component;
        bool sprite;                        // a SpriteRenderer, else a LineRenderer
        const Animator* animator = nullptr; // a sprite's: its object's first Animator, if any
        // The body it moves with when the index was made (GetComponentInParent), which a frame
        // checks is still the nearest: bodyOf. Where the object's ancestors, parent first, lie in
        // the index's list of them: up to the body's object (included), or all with no body.
        const Rigidbody2D* body = nullptr;
        std::uint32_t ancestorsAt = 0, ancestorCount = 0;
    };

    // The scene's index, brought up to date (made the first time). The index is the drawing's
    // cache, not the scene's state: a scene drawn through a const reference gets one too.
    static DrawIndex& of(const Scene& scene);
    // The Rigidbody2D on `drawn`'s object or its nearest ancestor, as GetComponentInParent finds
    // it, from the one the index found: while the object hangs under the same ancestors up to
    // that body, it is that body (no component has been made since the index was, so none came
    // between), and an object moved elsewhere looks again.
    // One that had no body has none while it hangs under the same ancestors (a body added to one
    // of them later makes a new index).
    const Rigidbody2D* bodyOf(const Drawn& drawn) const;

    const std::vector<Drawn>& drawn() const { return drawn_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<const Tilemap*>& tilemaps() const { return tilemaps_; }
    const std::vector<const TiledObjects*>& tiledObjects() const { return tiledObjects_; }
    // Walks of the scene made so far (each one reads every object).
    std::uint64_t walks() const { return walks_; }

    void sceneUnloading(Scene&) override { stale_ = true; }

private:
    void refresh(const Scene& scene);

    std::vector<Drawn> drawn_;
    std::vector<Canvas*> canvases_;
    std::vector<Camera*> cameras_;
    std::vector<const Tilemap*> tilemaps_;
    std::vector<const TiledObjects*> tiledObjects_;
    std::vector<const Transform*> ancestors_;
    bool stale_ = true;
    std::uint64_t objectsMade_ = 0;
    std::uint64_t componentsMade_ = 0;
    std::size_t objects_ = 0;
    std::uint64_t walks_ = 0;
};

} // namespace hex::sdl
