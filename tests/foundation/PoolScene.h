#pragma once
// Pool scenes for the foundation tests: a scene file with a pool object and one template file,
// loaded through the game's types plus ActivationLog, a behaviour that notes where its object
// stands each time it is activated.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/GameSetup.h"
#include "foundation/ObjPoolNew.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneLoader.h"
#include "tests/support/ComponentAt.h"
#include "tests/support/TempDir.h"

namespace hex::test {

class ActivationLog : public Behaviour {
public:
    static const ComponentType& type() {
        static const DescribedType d =
            Describe<ActivationLog>("ActivationLog").field("seenAt", &ActivationLog::seenAt).done();
        return d.type;
    }
    std::vector<glm::vec3> seenAt; // world position at each activation
    void OnEnable() { seenAt.push_back(transform().position()); }
};

inline const TypeRegistry& poolTestTypes() {
    static const TypeRegistry types = [] {
        TypeRegistry t = gameTypes();
        t.add(ActivationLog::type());
        return t;
    }();
    return types;
}

struct PoolScene {
    // `templateObject`: the text of templates/item.json; `objects`: the scene's objects list.
    PoolScene(const std::string& templateObject, const std::string& objects) {
        dir.write("templates/item.json", templateObject);
        const auto file =
            dir.write("scene.json", R"({"settings": {"maxFrame": 1}, "objects": )" + objects + "}");
        SceneLoader loader(poolTestTypes());
        auto loaded = loader.loadScene(file);
        scene = std::make_unique<Scene>(loaded->settings);
        SceneLoader::instantiate(*scene, std::move(loaded));
    }

    template <class T> T& at(const std::string& path) const { return componentAt<T>(*scene, path); }

    // The objects the pool's queue holds, front first.
    static std::vector<GameObject*> queue(const ObjPoolNew& pool) {
        std::vector<GameObject*> objects;
        for (const ObjectRef& ref : pool.thePool)
            objects.push_back(ref.get());
        return objects;
    }

    TempDir dir;
    std::unique_ptr<Scene> scene;
};

} // namespace hex::test
