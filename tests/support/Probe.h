#pragma once
// A behaviour for engine tests: it records every callback it receives into a shared log, so a
// test can read the order of a frame's phases, and it has a field of every kind.
#include <string>
#include <vector>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/serial/Codecs.h"
#include "platform/serial/TypeRegistry.h"

namespace hex::test {

class Probe : public Behaviour {
public:
    static const ComponentType& type();
    static std::vector<std::string>& log();
    // A registry with just this type, for scene files of engine tests.
    static const TypeRegistry& registry();

    // Scene fields.
    std::string label = "probe";
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    glm::vec3 offset{0.0f};
    Color tint;
    AnimationCurve curve;
    ObjectRef target;
    Ref<Probe> other;
    TemplateRef prefab;
    std::vector<int> numbers;

    void Awake() { note("Awake"); }
    void OnEnable() { note("OnEnable"); }
    void OnDisable() { note("OnDisable"); }
    void Start() { note("Start"); }
    void Update() { note("Update"); }
    void FixedUpdate() { note("FixedUpdate"); }
    void OnDestroy() { note("OnDestroy"); }

    void Tick() {
        note("Tick");
        ++count;
    }
    void Add(int amount) { count += amount; }

private:
    void note(const char* what) { log().push_back(label + "." + what); }
};

} // namespace hex::test
