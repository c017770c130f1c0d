#pragma once
// Scene and template files. Loading checks the whole file (types, fields, value types, tags,
// layers, template files) before anything is built; building makes the objects, sets every
// field (references resolved now, against the built scene) and brings the objects to life.
//
// Scene file: { "settings": {...}, "objects": [ object, ... ] }
// Object:     { "name", "tag", "layer", "active", "position", "rotation", "scale",
//               "components": [ { "type": T, field: value, ... } ], "children": [ object, ... ] }
//             or { "template": "path.json", "set": { T: { field: value } }, ...overrides }
// Template file: one object.
// After the checks of each field, the scene rules registered in the TypeRegistry run over the
// whole loaded scene (platform/serial/SceneRules.h).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/SceneSettings.h"
#include "platform/core/Template.h"
#include "platform/serial/FieldTable.h"
#include "platform/serial/PlacedObject.h"

namespace hex {

class Scene;
class TypeRegistry;
struct ComponentType;

// Every template file one scene load read, owned together: templates name each other (a pool
// may name its own template), so they cannot own one another without a cycle that is never
// freed. A TemplateRef the loader hands out keeps the whole store alive.
struct TemplateStore;

struct FieldSpec {
    const FieldDesc* field;
    nlohmann::json value;
    std::map<std::string, const Template*> templates; // template files this value names, in the store
    std::filesystem::path baseDir;                    // of the file that wrote the value
};

struct ComponentSpec {
    const ComponentType* type = nullptr;
    std::vector<FieldSpec> fields;
    std::vector<PlacedObject> placed; // while parsing: objects the component places (PlacedObject.h)
};

struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
    std::string file;         // where it was written, for messages
    std::string path;         // its path inside that file
    std::string templateFile; // the template it was made from, if any
};

// Loaded scene 0: its settings and objects; rebuilt from this on every restart.
struct SceneFile {
    std::string file;
    std::shared_ptr<TemplateStore> templates; // the templates its objects name
    SceneSettings settings;
    std::vector<ObjectSpec> objects;
};

// The object a template read by a SceneLoader describes; nullptr for a template made otherwise.
const ObjectSpec* templateSpec(const Template& tmpl);

class SceneLoader {
public:
    explicit SceneLoader(const TypeRegistry& registry) : registry_(registry) {}

    // Throws SceneError naming file, object, component and field (also for a broken scene rule).
    std::shared_ptr<const SceneFile> loadScene(const std::filesystem::path& file);
    // A scene given as a JSON value; paths inside it are relative to `baseDir`.
    std::shared_ptr<const SceneFile> loadSceneValue(const nlohmann::json& scene, const std::string& name,
                                                    const std::filesystem::path& baseDir);

    // Builds the loaded scene into `scene` and sets it as the scene's scene 0.
    static void instantiate(Scene& scene, std::shared_ptr<const SceneFile> file);

private:
    class Checker;
    friend class Checker;
    SceneSettings parseSettings(const nlohmann::json& value, const std::string& file);
    ObjectSpec parseObject(const nlohmann::json& value, const std::string& file,
                           const std::filesystem::path& dir, const std::string& parentPath,
                           const SceneSettings& settings);
    ObjectSpec placeObject(const PlacedObject& placed, const std::string& parentPath,
                           const SceneSettings& settings);
    ComponentSpec parseComponent(const nlohmann::json& value, const std::string& where,
                                 const std::filesystem::path& dir, const SceneSettings& settings);
    void parseFields(ComponentSpec& spec, const nlohmann::json& fields, const std::string& where,
                     const std::filesystem::path& dir, const SceneSettings& settings, bool skipType);
    // Copied: an object made from the template; Named: a field that names it (a pool's copies).
    enum class TemplateUse { Copied, Named };
    // `usedAt`: the file, object and field naming the template, for messages.
    TemplateRef loadTemplate(const std::filesystem::path& file, const SceneSettings& settings,
                             const std::string& usedAt, TemplateUse use);

    const TypeRegistry& registry_;
    std::shared_ptr<TemplateStore> templates_; // of the scene being loaded
    int nesting_ = 0;                          // levels of objects being read now, across template files
    std::vector<std::string> reading_;         // template files being read now, outermost first
};

} // namespace hex
