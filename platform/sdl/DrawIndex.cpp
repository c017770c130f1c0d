/*
 * Walks a scene's objects once, gathers what a frame draws into flat lists and hands the same
 * lists out until a counter of the scene moves. Lookups start at of(), which compares the counters
 * and runs refresh when one differs, so the raw pointers in the lists hold only until the scene
 * changes. bodyOf then checks an entry against the live parent chain, since an object can be hung
 * elsewhere without a new walk.
 */
#include "platform/sdl/DrawIndex.h"

#include <memory>

#include "platform/core/Scene.h"
#include "platform/media/Animator.h"
#include "platform/media/Camera.h"
#include "platform/media/LineRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tilemap/TiledObjects.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/ui/Canvas.h"

namespace hex::sdl {
namespace {

// The object's first component of T's type, as GameObject::GetComponent finds it.
template <class T> void keepFirst(Component& c, const ComponentType& type, T*& first) {
    if (!first && type.isA(T::type())) first = static_cast<T*>(&c);
}

} // namespace

DrawIndex& DrawIndex::of(const Scene& scene) {
    DrawIndex* index = scene.system<DrawIndex>();
    if (!index) index = &const_cast<Scene&>(scene).addSystem(std::make_unique<DrawIndex>());
    // Destroying one object and making another leaves the object count as it was, but objectsMade
    // has moved, so the counters are compared together.
    if (index->stale_ || index->objectsMade_ != scene.objectsMade() ||
        index->componentsMade_ != scene.componentsMade() || index->objects_ != scene.objects().size())
        index->refresh(scene);
    return *index;
}

const Rigidbody2D* DrawIndex::bodyOf(const Drawn& drawn) const {
    const Transform& own = drawn.component->transform();
    if (drawn.body && &drawn.body->transform() == &own) return drawn.body; // added components come after it
    // Under the same ancestors as when indexed, up to its body or to the root.
    const Transform* t = own.parent();
    std::uint32_t i = 0;
    // Stops at the first parent that differs from the recorded one, so i reaches ancestorCount
    // only if the whole stretch still matches.
    while (t && i < drawn.ancestorCount && t == ancestors_[drawn.ancestorsAt + i])
        t = t->parent(), ++i;
    // Without a body the chain must also still end at the root: with parents P and Q recorded and
    // Q now under R, i is 2 but t is R, so the search runs again.
    const bool sameAncestors = i == drawn.ancestorCount && (drawn.body ? i > 0 : !t);
    // With no component made since the index was, none of them has gained a body.
    if (sameAncestors && (!drawn.body || drawn.component->scene().componentsMade() == componentsMade_))
        return drawn.body;
    // Climbs from the object itself and takes whichever comes first, the recorded body or another
    // one nearer.
    if (drawn.body)
        for (t = &own; t; t = t->parent()) {
            if (t == &drawn.body->transform()) return drawn.body;
            if (const Rigidbody2D* nearer = t->gameObject().GetComponent<Rigidbody2D>()) return nearer;
        }
    return drawn.component->gameObject().GetComponentInParent<Rigidbody2D>();
}

void DrawIndex::refresh(const Scene& scene) {
    drawn_.clear();
    canvases_.clear();
    cameras_.clear();
    tilemaps_.clear();
    tiledObjects_.clear();
    ancestors_.clear();
    for (const GameObject* o : scene.objects()) {
        const std::size_t firstDrawn = drawn_.size();
        Animator* animator = nullptr;
        Canvas* canvas = nullptr;
        Camera* camera = nullptr;
        Tilemap* tilemap = nullptr;
        TiledObjects* tiled = nullptr;
        for (const auto& c : o->components()) {
            const ComponentType& t = c->componentType();
            if (t.isA(SpriteRenderer::type()))
                drawn_.push_back({c.get(), true});
            else if (t.isA(LineRenderer::type()))
                drawn_.push_back({c.get(), false});
            keepFirst(*c, t, animator);
            keepFirst(*c, t, canvas);
            keepFirst(*c, t, camera);
            keepFirst(*c, t, tilemap);
            keepFirst(*c, t, tiled);
        }
        // Done after the component loop, because an Animator may come later in the list than the
        // sprite it serves. The object's entries share one ancestor range.
        if (firstDrawn < drawn_.size()) {
            const Rigidbody2D* body = o->GetComponentInParent<Rigidbody2D>();
            const auto ancestorsAt = static_cast<std::uint32_t>(ancestors_.size());
            const Transform* bodyAt = body ? &body->transform() : nullptr;
            // A body on the object itself needs no ancestors. For an object under P under Q with
            // the body on Q, P and Q are stored and the count is 2.
            if (bodyAt != &o->transform())
                for (const Transform* t = o->transform().parent(); t; t = t->parent()) {
                    ancestors_.push_back(t);
                    if (t == bodyAt) break;
                }
            const auto ancestorCount = static_cast<std::uint32_t>(ancestors_.size()) - ancestorsAt;
            for (std::size_t i = firstDrawn; i < drawn_.size(); ++i) {
                if (drawn_[i].sprite) drawn_[i].animator = animator;
                drawn_[i].body = body;
                drawn_[i].ancestorsAt = ancestorsAt;
                drawn_[i].ancestorCount = ancestorCount;
            }
        }
        if (canvas) canvases_.push_back(canvas);
        if (camera) cameras_.push_back(camera);
        if (tilemap) tilemaps_.push_back(tilemap);
        if (tiled) tiledObjects_.push_back(tiled);
    }
    stale_ = false;
    objectsMade_ = scene.objectsMade();
    componentsMade_ = scene.componentsMade();
    objects_ = scene.objects().size();
    ++walks_;
}

} // namespace hex::sdl
