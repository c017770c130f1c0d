#pragma once
// The running scene: owns every scene object, drives the frame of the execution model and holds
// the clocks, the random source, the timed-sequence scheduler, the repeating calls and the
// scene systems (input, physics, audio).
//
// One call of frame(realDelta):
//   1. systems' beginFrame (input edges)           5. frame waits, game- and real-time waits
//   2. clocks advance                               6. repeating calls that are due
//   3. physics steps: physics-step callbacks,      7. deferred destroys; a requested load of scene 0
//      simulate, contacts, physics-step waits
//   4. frame callbacks
// First-frame callbacks run for active components at the first of: before the physics steps,
// after each step, before the frame callbacks, at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Invoker.h"
#include "platform/core/Random.h"
#include "platform/core/SceneSettings.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Template.h"

namespace hex {

class Scene {
public:
    explicit Scene(SceneSettings settings = {}, std::uint32_t seed = 1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // --- objects -----------------------------------------------------------------------------
    // Makes an object that is not yet alive: fields may be set and components added without any
    // callback running. awaken() then runs creation and activation callbacks for the tree.
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    void awaken(GameObject& root);
    // build + place + awaken: the new object's creation and activation logic runs at once.
    GameObject& instantiate(const Template& blueprint, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    GameObject& instantiate(const Template& blueprint, Transform* parent = nullptr);
    // Deferred to the end of the frame; the object and its subtree stay usable until then.
    void destroy(GameObject& object);
    void dontDestroyOnLoad(GameObject& object);
    // First active object with that name, in creation order; nullptr when there is none.
    GameObject* find(std::string_view name) const;
    // "/A/B/C" from the roots, active or not; nullptr when a step is missing.
    GameObject* findPath(std::string_view absolutePath) const;
    const std::vector<GameObject*>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;
    GameObject* resolve(std::uint32_t slot, std::uint32_t generation) const;
    // Objects made so far (each one takes memory: what steady play, out of warm pools, avoids).
    std::uint64_t objectsMade() const { return objectsMade_; }
    // Components made so far, on new objects or added to old ones (caches of the scene's
    // components compare it to know they are stale).
    std::uint64_t componentsMade() const { return nextOrder_; }

    // --- frame -------------------------------------------------------------------------------
    void frame(float realDeltaSeconds);
    // Scene 0 is rebuilt by this function (set by whoever loaded the scene).
    void setSceneBuilder(std::function<void(Scene&)> builder) { builder_ = std::move(builder); }
    void loadScene0() { loadRequested_ = true; }
    // How many times scene 0 has been loaded again (run restarts).
    std::uint64_t reloadCount() const { return reloadCount_; }

    // --- time --------------------------------------------------------------------------------
    // Game time and frame time: the frame's values in frame callbacks, the physics clock and the
    // step length inside a physics step.
    float time() const {
        return static_cast<float>(toSeconds(clock_.inPhysics ? clock_.physics : clock_.game));
    }
    float deltaTime() const {
        return static_cast<float>(toSeconds(clock_.inPhysics ? clock_.step : clock_.frameLength));
    }
    float realTime() const { return static_cast<float>(toSeconds(clock_.real)); }
    float fixedDeltaTime() const { return static_cast<float>(toSeconds(clock_.step)); }
    float timeScale() const { return clock_.timeScale; }
    // How far the game clock has run from the last physics step toward the next, 0..1: what
    // the drawing blends body poses by.
    float stepProgress() const {
        return clock_.step > 0 ? static_cast<float>(static_cast<double>(clock_.accumulator) /
                                                    static_cast<double>(clock_.step))
                               : 0.0f;
    }
    void setTimeScale(float scale) { clock_.timeScale = scale < 0.0f ? 0.0f : scale; }
    const Clock& clock() const { return clock_; }

    // --- services ----------------------------------------------------------------------------
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Invoker& invoker() { return invoker_; }
    const SceneSettings& settings() const { return settings_; }

    template <class T> T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back({&systemKey<T>, std::move(system)});
        return ref;
    }
    template <class T> T* system() const {
        for (const auto& entry : systems_)
            if (entry.key == &systemKey<T>) return static_cast<T*>(entry.system.get());
        return nullptr;
    }

private:
    friend class GameObject;
    struct Slot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    struct SystemEntry {
        const void* key;
        std::unique_ptr<SceneSystem> system;
    };
    template <class T> static inline const char systemKey = 0;

    void registerComponent(Component& component);
    void componentEnabled(Component& component);
    void componentDisabled(Component& component);
    void runPendingStarts();
    // Lists an active component for its Start at the next scan (a no-op once it has started).
    void queueStart(Component& component);
    void runPhase(std::vector<Component*>& list, void (*ComponentType::*callback)(Component&));
    void physicsStep();
    void flushDestroys();
    void teardown(GameObject& root, std::vector<GameObject*>& doomed);
    void reloadScene0();

    SceneSettings settings_;
    Clock clock_;
    Random random_;
    Scheduler scheduler_{clock_};
    Invoker invoker_{clock_};
    std::vector<SystemEntry> systems_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> objects_; // creation order
    std::vector<Component*> updateList_, fixedList_;
    // Components to look at for their Start, by creation order (see runPendingStarts).
    std::vector<Component*> pendingStart_, startsLater_;
    bool scanning_ = false;
    std::size_t scanNext_ = 0;    // the scan's next index into pendingStart_
    std::uint64_t scanOrder_ = 0; // creation order of the component the scan is starting

    std::vector<GameObject*> destroyQueue_;
    // Scratch lists kept for their room, so that steady play does not allocate them anew.
    std::vector<GameObject*> destroyRound_, doomed_;
    std::vector<Transform*> walk_, teardownWalk_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t objectsMade_ = 0;
    bool loadRequested_ = false;
    std::uint64_t reloadCount_ = 0;
    std::function<void(Scene&)> builder_;
};

} // namespace hex
