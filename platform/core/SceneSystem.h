#pragma once
// A service that lives beside a scene and takes part in its frame: input latching, physics,
// audio. The scene owns its systems and calls them at fixed points of the frame; behaviours
// find them with Scene::system<T>().
namespace hex {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Before anything else in a frame (input edges of this frame are latched here).
    virtual void beginFrame(Scene&) {}
    // Inside a physics step, after the physics-step callbacks and before any system simulates:
    // where a system that watches the step (a probe of what the step costs) starts looking.
    virtual void stepBegins(Scene&) {}
    // Inside a physics step, after the physics-step callbacks: push poses, step, pull poses.
    virtual void simulate(Scene&, float /*stepSeconds*/) {}
    // After simulate(): hand this step's contact events to the behaviours.
    virtual void dispatchContacts(Scene&) {}
    // The scene is about to destroy everything but the surviving objects.
    virtual void sceneUnloading(Scene&) {}
};

} // namespace hex
