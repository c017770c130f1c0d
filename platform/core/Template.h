#pragma once
// A stored object blueprint (a template file) that can be instantiated any number of times.
// build() makes the object tree under `parent` with every field set but no callbacks run;
// Scene::instantiate then brings it to life.
#include <memory>
#include <string>

namespace hex {

class GameObject;
class Scene;
class Transform;

class Template {
public:
    virtual ~Template() = default;
    virtual GameObject& build(Scene& scene, Transform* parent) const = 0;
    virtual const std::string& path() const = 0;
};

using TemplateRef = std::shared_ptr<const Template>;

} // namespace hex
