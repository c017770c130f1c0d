/*
 * Turns scene JSON into checked specs, and specs into live objects. loadSceneValue parses the
 * settings first, because tags and layers are checked against them; parseObject, placeObject and
 * loadTemplate then call one another to fill a tree of ObjectSpec, trying each field value on a
 * scratch component. instantiate needs just the finished SceneFile: it creates the objects and
 * components, applies the fields, then awakens the roots. Templates live in a TemplateStore shared
 * by the loader, the SceneFile and the TemplateRefs given out.
 */
#include "platform/serial/SceneLoader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/serial/Codecs.h"
#include "platform/serial/JsonFile.h"
#include "platform/serial/ObjectPath.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneRules.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Being noreturn, it lets callers use a value straight after the test that would have failed.
[[noreturn]] void failAt(const std::string& where, const std::string& message) {
    throw SceneError(where + ": " + message);
}

// The normal form is worked out from the text alone, without touching the disk: "levels/../a.json"
// and "a.json" give the same label. Templates are keyed by it, so both spellings share one
// template.
std::string fileLabel(const fs::path& file) {
    return file.lexically_normal().generic_string();
}

// Reads a field value while only checking a file: references are checked for form; template
// files are loaded (and remembered, so building does not need the loader).
class CheckContext final : public FieldContext {
public:
    CheckContext(std::string where, std::function<TemplateRef(std::string_view)> load,
                 std::map<std::string, const Template*>& seen, fs::path dir = {},
                 std::vector<PlacedObject>* placed = nullptr)
        : where_(std::move(where)), load_(std::move(load)), seen_(seen), dir_(std::move(dir)),
          placed_(placed) {}
    GameObject& resolve(std::string_view) override {
        fail("internal: references are not resolved while checking");
    }
    TemplateRef loadTemplate(std::string_view path) override {
        TemplateRef t = load_(path);
        // Keyed by the path as the field wrote it, not by the label, because ApplyContext looks it
        // up with the same text when the value is read again.
        seen_[std::string(path)] = t.get();
        return t;
    }
    std::string filePath(std::string_view relative) override { return fileLabel(dir_ / fs::path(relative)); }
    bool checkingOnly() const override { return true; }
    [[noreturn]] void fail(const std::string& message) override { failAt(where_, message); }
    void placeChildren(std::vector<PlacedObject>&& objects) override {
        // Replaces the list instead of adding to it, so the last read of a placing field counts.
        // placed_ is null for a plain vector read, which has nowhere to put objects.
        if (placed_) *placed_ = std::move(objects);
    }

private:
    std::string where_;
    std::function<TemplateRef(std::string_view)> load_;
    // Refers to the map of the FieldSpec being filled, which must outlive this context.
    std::map<std::string, const Template*>& seen_;
    fs::path dir_;
    std::vector<PlacedObject>* placed_;
};

// Reads the same value a second time, now into the live component. References resolve from the
// object that holds the component, and templates come from those recorded during the check, so no
// file is opened through loadTemplate. It overrides no placeChildren: objects placed during the
// check are already children in the spec.
class ApplyContext final : public FieldContext {
public:
    ApplyContext(GameObject& holder, std::string where, const FieldSpec& spec,
                 const std::shared_ptr<TemplateStore>& store)
        : holder_(holder), where_(std::move(where)), templates_(spec.templates), store_(store),
          dir_(spec.baseDir) {}
    GameObject& resolve(std::string_view path) override {
        GameObject* found = resolveObjectPath(holder_, path);
        if (!found) fail("unresolved reference \"" + std::string(path) + "\"");
        return *found;
    }
    TemplateRef loadTemplate(std::string_view path) override {
        const auto it = templates_.find(std::string(path));
        if (it == templates_.end()) fail("internal: template \"" + std::string(path) + "\" was not loaded");
        return TemplateRef(store_, it->second); // shares the ownership of the whole store
    }
    std::string filePath(std::string_view relative) override { return fileLabel(dir_ / fs::path(relative)); }
    bool checkingOnly() const override { return false; }
    [[noreturn]] void fail(const std::string& message) override { failAt(where_, message); }

private:
    GameObject& holder_;
    std::string where_;
    // This and the store are held by reference, so the context may live no longer than the spec
    // and the caller's store pointer; applyFields makes one for each field.
    const std::map<std::string, const Template*>& templates_;
    const std::shared_ptr<TemplateStore>& store_;
    fs::path dir_;
};

// A component that has been created but has none of its fields yet. The pointers reach into the
// ObjectSpec tree, which must not change or move until applyFields is done.
struct PendingComponent {
    Component* component;
    const ComponentSpec* spec;
    const ObjectSpec* object;
};

// Creates the object, its components and then its children, parent first, and queues each
// component in pending instead of filling it. A field may refer to an object that comes later in
// the tree, so values have to wait until the whole tree stands.
GameObject& buildObjects(Scene& scene, const ObjectSpec& spec, Transform* parent,
                         std::vector<PendingComponent>& pending) {
    GameObject& object = scene.createObject(spec.name, parent);
    object.setTag(spec.tag);
    object.setLayer(spec.layer);
    object.SetActive(spec.active); // not alive yet: only the flag is set
    object.transform().setLocalPosition(spec.position);
    object.transform().setLocalRotation(spec.rotation);
    object.transform().setLocalScale(spec.scale);
    for (const ComponentSpec& c : spec.components)
        pending.push_back({object.addComponent(*c.type), &c, &spec});
    for (const ObjectSpec& child : spec.children)
        buildObjects(scene, child, &object.transform(), pending);
    return object;
}

// Must run after buildObjects has finished for every tree the fields may refer to. The label joins
// file, object path, type and field, as in "scene/a.json: /Player: PlayerCtrl.speedMax".
void applyFields(const std::vector<PendingComponent>& pending, const std::shared_ptr<TemplateStore>& store) {
    for (const PendingComponent& p : pending)
        for (const FieldSpec& f : p.spec->fields) {
            ApplyContext ctx(p.component->gameObject(),
                             p.object->file + ": " + p.object->path + ": " + p.spec->type->name + "." +
                                 f.field->name,
                             f, store);
            // Paths inside a template resolve from where the copy stands in the scene.
            f.field->read(*p.component, f.value, ctx);
        }
}

// A template kept as a parsed spec. Each build makes a fresh copy in the scene from the same
// root_, without reading the file again.
class SpecTemplate final : public Template {
public:
    SpecTemplate(std::string path, std::weak_ptr<TemplateStore> store)
        : path_(std::move(path)), store_(std::move(store)) {}
    GameObject& build(Scene& scene, Transform* parent) const override {
        // Whoever builds holds a TemplateRef, which keeps the store alive.
        const std::shared_ptr<TemplateStore> store = store_.lock();
        // The list belongs to this one build, so fields are applied to the new copy alone. Waking
        // the copy is left to the caller.
        std::vector<PendingComponent> pending;
        GameObject& root = buildObjects(scene, root_, parent, pending);
        applyFields(pending, store);
        return root;
    }
    const std::string& path() const override { return path_; }
    // Empty until loadTemplate has parsed the file, which happens after the template is already in
    // the store.
    ObjectSpec root_;

private:
    std::string path_;
    // Weak because the store owns this template: a shared pointer back would form a cycle, and
    // neither would ever be freed.
    std::weak_ptr<TemplateStore> store_;
};

} // namespace

// Keyed by fileLabel. The unique_ptr gives each template a fixed address, which FieldSpecs rely on
// when they keep raw pointers to it.
struct TemplateStore {
    std::map<std::string, std::unique_ptr<SpecTemplate>> byPath;
};

namespace {

// Both bounds are themselves allowed: 0.001 and 3600 pass.
constexpr double kShortestClockSetting = 0.001;
constexpr double kLongestClockSetting = 3600.0;

// Children in children, templates naming templates: each level is a recursion of the loader
// and of the builder, so the depth is bounded well within the stack of any build.
constexpr int kMaxObjectNesting = 64;

// Counts the levels of objects being read, across template files.
class NestingGuard {
public:
    NestingGuard(int& depth, const std::string& where) : depth_(depth) {
        // Level 64 passes and level 65 fails. A constructor that throws gets no destructor call,
        // so the count is taken back by hand before failAt.
        if (++depth_ > kMaxObjectNesting) {
            --depth_;
            failAt(where, "objects nested deeper than " + std::to_string(kMaxObjectNesting) +
                              " levels (children and templates together)");
        }
    }
    ~NestingGuard() { --depth_; }
    // A copy would lower the shared count a second time when it is destroyed.
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& depth_;
};

// Reads a vector of minSize to 3 numbers outside any component field. The context serves only to
// label errors with the key; a vector names no template, hence the null loader and the throwaway
// map.
glm::vec3 vectorAt(const json& value, const std::string& where, const char* key, int minSize) {
    std::map<std::string, const Template*> none;
    CheckContext ctx(where + ": " + key, nullptr, none);
    glm::vec3 v = readVector(value, ctx, minSize, 3);
    // A flat scale leaves depth alone: [2, 3] becomes (2, 3, 1).
    if (value.size() == 2 && std::string_view(key) == "scale") v.z = 1.0f;
    return v;
}

} // namespace

// Gives nullptr for a Template of another kind. The spec belongs to the template, so the pointer
// lasts no longer than it does.
const ObjectSpec* templateSpec(const Template& tmpl) {
    const auto* spec = dynamic_cast<const SpecTemplate*>(&tmpl);
    return spec ? &spec->root_ : nullptr;
}

// Keys that are absent keep the defaults of SceneSettings. The order matters in one place: layers
// are read before ignore, whose names are looked up in the final list.
SceneSettings SceneLoader::parseSettings(const json& value, const std::string& file) {
    SceneSettings s;
    const std::string where = file + ": settings";
    if (!value.is_object()) failAt(where, "expected an object, got " + describeJsonType(value));
    requireKnownKeys(value, {"physicsStep", "maxFrame", "gravity", "layers", "ignore", "tags"}, where,
                     "setting");
    // Clocks count whole microseconds: a step shorter than a millisecond would take the world
    // thousands of steps a frame; one above an hour is a world that never moves.
    auto seconds = [&](const char* key, float& out) {
        if (!value.contains(key)) return;
        const json& v = value[key];
        // The type and sign are tested first for a plainer message: 0 or "fast" is told to be
        // above 0, while 0.0005 is told the allowed range.
        if (!v.is_number() || v.get<double>() <= 0.0)
            failAt(where + "." + key, "expected a number above 0, got " + v.dump());
        // Compared as double, before narrowing to float. Printing the bounds through json gives
        // "0.001", where std::to_string would give "0.001000".
        if (v.get<double>() < kShortestClockSetting || v.get<double>() > kLongestClockSetting)
            failAt(where + "." + key, "expected " + json(kShortestClockSetting).dump() + " to " +
                                          json(kLongestClockSetting).dump() + " seconds, got " + v.dump());
        out = v.get<float>();
    };
    seconds("physicsStep", s.physicsStep);
    seconds("maxFrame", s.maxFrame);
    if (value.contains("gravity")) {
        const glm::vec3 g = vectorAt(value["gravity"], where, "gravity", 2);
        s.gravity = {g.x, g.y};
    }
    // Keeps the order of the file, because a layer's place in the list is its index. Empty names
    // and repeats are refused, since a repeated name would not lead to a single index.
    auto names = [&](const char* key) {
        std::vector<std::string> out;
        const json& v = value[key];
        if (!v.is_array()) failAt(where + "." + key, "expected a list of names, got " + describeJsonType(v));
        for (const json& n : v) {
            if (!n.is_string() || n.get<std::string>().empty())
                failAt(where + "." + key, "expected a name, got " + n.dump());
            if (std::find(out.begin(), out.end(), n.get<std::string>()) != out.end())
                failAt(where + "." + key, "\"" + n.get<std::string>() + "\" is listed twice");
            out.push_back(n.get<std::string>());
        }
        return out;
    };
    if (value.contains("layers")) {
        // The list replaces the default layers as a whole, so every layer the scene uses must be
        // in it.
        s.layers = names("layers");
        if (s.layers.empty() || static_cast<int>(s.layers.size()) > SceneSettings::kMaxLayers)
            failAt(where + ".layers", "expected 1 to 16 layers, got " + std::to_string(s.layers.size()));
    }
    if (value.contains("tags")) {
        s.tags = names("tags");
        // Puts the tag in front when the file leaves it out: ["Enemy"] becomes ["Untagged",
        // "Enemy"].
        if (!s.hasTag("Untagged")) s.tags.insert(s.tags.begin(), "Untagged");
    }
    if (value.contains("ignore")) {
        const json& v = value["ignore"];
        if (!v.is_array()) failAt(where + ".ignore", "expected a list of layer pairs");
        for (const json& pair : v) {
            // The pair may name the same layer twice, which passes this check like any other pair.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                failAt(where + ".ignore", "expected a pair of layer names, got " + pair.dump());
            for (const json& n : pair)
                if (!s.layerIndex(n.get<std::string>()))
                    failAt(where + ".ignore", "unknown layer \"" + n.get<std::string>() + "\"");
            s.ignore.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        }
    }
    return s;
}

// Checks each value and adds it to spec.fields, for a component's own keys as well as for later
// overrides. dir is the folder of the file that wrote the values, and is stored with each one, so
// an override finds its files beside itself and not beside the template.
void SceneLoader::parseFields(ComponentSpec& spec, const json& fields, const std::string& where,
                              const fs::path& dir, const SceneSettings& settings, bool skipType) {
    const FieldTable* table = spec.type->fields;
    // Read into a scratch copy: value types are checked now, not when a pool first spawns.
    std::unique_ptr<Component> scratch(spec.type->create());
    for (const auto& [key, value] : fields.items()) {
        // In a components list, "type" sits among the fields and names the component. In overrides
        // each key is a field, so there "type" is looked up like the rest.
        if (skipType && key == "type") continue;
        const FieldDesc* field = table ? table->find(key) : nullptr;
        if (!field) failAt(where + "." + key, "unknown field of " + spec.type->name);
        // Declared before the context, which writes the templates it meets into f.templates; f may
        // be moved away only after the read below.
        FieldSpec f{field, value, {}, dir};
        const std::string fieldWhere = where + "." + key;
        CheckContext ctx(
            fieldWhere,
            [&](std::string_view p) {
                // Named, because the field just keeps a reference to the template. That lets a
                // template hold a field that names the template itself.
                return loadTemplate(dir / fs::path(p), settings, fieldWhere, TemplateUse::Named);
            },
            f.templates, dir, &spec.placed);
        field->read(*scratch, value, ctx);
        // A later value replaces an earlier one and moves to the end: with hp 5 and speed 3 from a
        // template, setting hp to 7 leaves speed 3, then hp 7. Fields are applied in that order.
        std::erase_if(spec.fields, [&](const FieldSpec& old) { return old.field == field; });
        spec.fields.push_back(std::move(f));
    }
}

ComponentSpec SceneLoader::parseComponent(const json& value, const std::string& where, const fs::path& dir,
                                          const SceneSettings& settings) {
    if (!value.is_object())
        failAt(where, "a component is an object with a \"type\", got " + describeJsonType(value));
    if (!value.contains("type") || !value["type"].is_string())
        failAt(where, "a component needs a \"type\" name");
    ComponentSpec spec;
    const std::string typeName = value["type"].get<std::string>();
    spec.type = registry_.find(typeName);
    // A type that is registered but has no create function cannot be placed, and is reported like
    // an unknown one.
    if (!spec.type || !spec.type->create) failAt(where, "unknown component \"" + typeName + "\"");
    parseFields(spec, value, where + ": " + typeName, dir, settings, true);
    return spec;
}

// Starts from an empty spec or a copy of a template, then lets each key present override what is
// there; absent keys keep the copied or default value. parentPath is empty for a root, and dir is
// where relative template paths start.
ObjectSpec SceneLoader::parseObject(const json& value, const std::string& file, const fs::path& dir,
                                    const std::string& parentPath, const SceneSettings& settings) {
    if (!value.is_object())
        failAt(file + ": " + parentPath, "an object is a JSON object, got " + describeJsonType(value));
    // Taken before the template is loaded, so levels inside the template count on top of those
    // outside it.
    const NestingGuard nesting(nesting_, file + ": " + (parentPath.empty() ? "/" : parentPath));
    ObjectSpec spec;
    const bool fromTemplate = value.contains("template");
    if (fromTemplate) {
        const json& t = value["template"];
        if (!t.is_string()) failAt(file + ": " + parentPath, "\"template\" must be a file path");
        const TemplateRef tmpl = loadTemplate(
            dir / fs::path(t.get<std::string>()), settings,
            file + ": " + (parentPath.empty() ? "/" : parentPath) + ": template", TemplateUse::Copied);
        // The whole tree is copied, so overrides here do not reach the template or its other
        // copies. The cast holds because the store contains nothing but SpecTemplate.
        spec = static_cast<const SpecTemplate&>(*tmpl).root_;
        spec.templateFile = tmpl->path();
    } else if (!value.contains("name")) {
        failAt(file + ": " + parentPath, "an object needs a \"name\"");
    }
    // Optional with a template, whose root name then stays. A '/' is refused because it separates
    // the steps of an object path.
    if (value.contains("name")) {
        if (!value["name"].is_string() || value["name"].get<std::string>().empty() ||
            value["name"].get<std::string>().find('/') != std::string::npos)
            failAt(file + ": " + parentPath, "\"name\" must be a non-empty string without '/'");
        spec.name = value["name"].get<std::string>();
    }
    // Root "Player" gets the path "/Player", and its child "Gun" gets "/Player/Gun". Just this
    // object is relabelled: children copied from a template keep the template's file and path in
    // later messages.
    spec.file = file;
    spec.path = (parentPath == "/" ? "" : parentPath) + "/" + spec.name;
    const std::string where = file + ": " + spec.path;
    // Checked after the name is known, so the message can give the object's path.
    requireKnownKeys(value,
                     {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                      "children", "template", "set"},
                     where, "object key");
    if (value.contains("tag")) {
        const json& v = value["tag"];
        if (!v.is_string() || !settings.hasTag(v.get<std::string>()))
            failAt(where + ": tag", "unknown tag " + v.dump() + " (not in settings.tags)");
        spec.tag = v.get<std::string>();
    }
    if (value.contains("layer")) {
        const json& v = value["layer"];
        // A value that is not a string becomes nullopt and fails in the same way as an unknown
        // name.
        const auto index = v.is_string() ? settings.layerIndex(v.get<std::string>()) : std::nullopt;
        if (!index) failAt(where + ": layer", "unknown layer " + v.dump() + " (not in settings.layers)");
        spec.layer = *index;
    }
    if (value.contains("active")) {
        if (!value["active"].is_boolean()) failAt(where + ": active", "expected true or false");
        spec.active = value["active"].get<bool>();
    }
    if (value.contains("position")) spec.position = vectorAt(value["position"], where, "position", 2);
    if (value.contains("scale")) spec.scale = vectorAt(value["scale"], where, "scale", 2);
    if (value.contains("rotation")) {
        const json& r = value["rotation"];
        // As in setObjectField, a single number turns about z, and a vector must have all three
        // angles.
        spec.rotation = r.is_number() ? eulerDegrees(0.0f, 0.0f, r.get<float>())
                                      : eulerDegrees(vectorAt(r, where, "rotation", 3));
    }
    // Overrides reach the components of the template's root, not those of its children.
    if (value.contains("set")) {
        const json& set = value["set"];
        if (!fromTemplate)
            failAt(where + ": set",
                   "\"set\" overrides fields of a template; this object has no \"template\"");
        if (!set.is_object()) failAt(where + ": set", "expected { component: { field: value } }");
        for (const auto& [typeName, fields] : set.items()) {
            // With two components of the same type, the first is the one overridden.
            auto it =
                std::find_if(spec.components.begin(), spec.components.end(),
                             [&name = typeName](const ComponentSpec& c) { return c.type->name == name; });
            if (it == spec.components.end())
                failAt(where + ": set", "the template's root has no component \"" + typeName + "\"");
            if (!fields.is_object()) failAt(where + ": set." + typeName, "expected { field: value }");
            parseFields(*it, fields, where + ": " + typeName, dir, settings, false);
        }
    }
    // Components and children listed here are added after those of the template; they do not
    // replace them.
    if (value.contains("components")) {
        const json& list = value["components"];
        if (!list.is_array()) failAt(where + ": components", "expected a list of components");
        for (std::size_t i = 0; i < list.size(); ++i)
            spec.components.push_back(
                parseComponent(list[i], where + ": components[" + std::to_string(i) + "]", dir, settings));
    }
    if (value.contains("children")) {
        const json& list = value["children"];
        if (!list.is_array()) failAt(where + ": children", "expected a list of objects");
        for (const json& child : list)
            spec.children.push_back(parseObject(child, file, dir, spec.path, settings));
    }
    // Objects that components asked to place while their fields were read now become children,
    // after the listed ones. This waits until "set" has been applied, so an overriding value has
    // already replaced the list.
    for (ComponentSpec& component : spec.components) {
        for (const PlacedObject& placed : component.placed) {
            try {
                spec.children.push_back(placeObject(placed, spec.path, settings));
            } catch (const SceneError& e) {
                // Puts the scene object and component in front, as the inner message knows just
                // the placed object's own label.
                failAt(where + ": " + component.type->name, e.what());
            }
        }
        // The objects are in spec.children now. If this spec is a template, its copies carry those
        // children along, and a list left here would place them a second time in each copy.
        component.placed.clear();
    }
    return spec;
}

// Does for a PlacedObject what parseObject does for JSON: copy the template if there is one, then
// override. Placed children go through the same steps, one nesting level deeper.
ObjectSpec SceneLoader::placeObject(const PlacedObject& placed, const std::string& parentPath,
                                    const SceneSettings& settings) {
    const NestingGuard nesting(nesting_, placed.where);
    ObjectSpec spec;
    if (!placed.templateFile.empty()) {
        const TemplateRef tmpl = loadTemplate(placed.templateFile, settings,
                                              placed.where + ": property \"template\"", TemplateUse::Copied);
        spec = static_cast<const SpecTemplate&>(*tmpl).root_;
        spec.templateFile = tmpl->path();
    }
    spec.name = placed.name;
    // The place in the map stands in for the file name, so errors that appear when fields are
    // applied still lead to the map object.
    spec.file = placed.where;
    spec.path = (parentPath == "/" ? "" : parentPath) + "/" + spec.name;
    // The limit applies to the position relative to the parent, and the limit itself is allowed.
    if (std::abs(placed.position.x) > kWorldExtent || std::abs(placed.position.y) > kWorldExtent)
        failAt(placed.where + ": position",
               "expected a place within +-" + std::to_string(static_cast<int>(kWorldExtent)) + " units");
    spec.position = placed.position;
    spec.rotation = eulerDegrees(0.0f, 0.0f, placed.rotation);
    auto componentNamed = [&](const std::string& name) {
        return std::find_if(spec.components.begin(), spec.components.end(),
                            [&](const ComponentSpec& c) { return c.type->name == name; });
    };
    // The size is dropped without an error when the root has no such collider. It goes in before
    // the overrides, so an explicit BoxCollider2D.size replaces it.
    if (placed.boxSize) {
        if (auto box = componentNamed("BoxCollider2D"); box != spec.components.end())
            parseFields(*box, json{{"size", {placed.boxSize->x, placed.boxSize->y}}},
                        placed.where + ": rectangle size: BoxCollider2D", placed.baseDir, settings, false);
    }
    for (const PlacedOverride& o : placed.overrides) {
        const auto it = componentNamed(o.component);
        // Tells two mistakes apart: a registered type that this root does not have, and a name
        // that no registered type has.
        if (it == spec.components.end()) {
            const std::string owner = spec.templateFile.empty()
                                          ? "the object has no template, so no components"
                                          : "template \"" + spec.templateFile + "\" has no component \"" +
                                                o.component + "\" on its root";
            failAt(o.where,
                   registry_.find(o.component) ? owner : "unknown component \"" + o.component + "\"");
        }
        // Tested ahead of parseFields, so the message quotes the field after the property's own
        // label.
        if (!it->type->fields || !it->type->fields->find(o.field))
            failAt(o.where, "unknown field \"" + o.field + "\" of " + o.component);
        // Wraps the one value as { field: value }, the shape parseFields expects, and resolves its
        // files from the folder of the placed object.
        parseFields(*it, json{{o.field, o.value}}, o.where + ": " + o.component, placed.baseDir, settings,
                    false);
    }
    for (const PlacedObject& child : placed.children)
        spec.children.push_back(placeObject(child, spec.path, settings));
    return spec;
}

// Returns the stored template or reads it from its file. usedAt goes in front of errors, and
// reading_ holds the labels of the files being parsed at the moment, outermost first.
TemplateRef SceneLoader::loadTemplate(const fs::path& path, const SceneSettings& settings,
                                      const std::string& usedAt, TemplateUse use) {
    const std::string key = fileLabel(path);
    // A copy is taken of the whole object, so a template cannot be copied while it is still being
    // read: it would be made of itself, without end. Naming one (a pool's own template) is fine.
    if (const auto reading = std::find(reading_.begin(), reading_.end(), key);
        reading != reading_.end() && use == TemplateUse::Copied) {
        std::string chain;
        // Starts at the first visit of the file and leaves out what led to it: if a.json copies
        // b.json, which copies a.json, the chain reads "a.json -> b.json -> a.json".
        for (auto it = reading; it != reading_.end(); ++it)
            chain += *it + " -> ";
        failAt(usedAt, "template \"" + key + "\" is made from itself: " + chain + key);
    }
    auto& byPath = templates_->byPath;
    // Can return a template that is still being read, when a field inside it names it. Its address
    // is final but root_ is not filled yet, so such a reference may be kept but not looked into.
    if (auto it = byPath.find(key); it != byPath.end()) return TemplateRef(templates_, it->second.get());
    json value;
    try {
        value = readJsonFile(path);
    } catch (const SceneError& e) {
        failAt(usedAt, e.what()); // names who asked for the file as well as the file
    }
    // Stored before it is parsed, so a template that names itself is found above instead of being
    // read again without end.
    SpecTemplate& tmpl = *byPath.emplace(key, std::make_unique<SpecTemplate>(key, templates_)).first->second;
    reading_.push_back(key);
    try {
        // The empty parent path makes the template's root a root of its own file, and relative
        // paths inside start from the template's folder.
        tmpl.root_ = parseObject(value, key, path.parent_path(), "", settings);
    } catch (...) {
        // Both records are undone before the error goes on. A half-read template left in the store
        // would be handed out as finished on the next request.
        reading_.pop_back();
        byPath.erase(key);
        throw;
    }
    reading_.pop_back();
    return TemplateRef(templates_, &tmpl);
}

std::shared_ptr<const SceneFile> SceneLoader::loadSceneValue(const json& value, const std::string& name,
                                                             const fs::path& dir) {
    if (!value.is_object()) failAt(name, "a scene is an object with \"settings\" and \"objects\"");
    requireKnownKeys(value, {"settings", "objects"}, name, "scene key");
    auto scene = std::make_shared<SceneFile>();
    scene->file = name;
    // A SceneFile loaded earlier keeps its own store alive through its templates pointer, so
    // replacing the loader's store does not disturb it.
    templates_ =
        std::make_shared<TemplateStore>(); // templates read under other settings must be checked again
    scene->templates = templates_;
    if (value.contains("settings")) scene->settings = parseSettings(value["settings"], name);
    if (!value.contains("objects") || !value["objects"].is_array())
        failAt(name, "a scene needs an \"objects\" list");
    for (const json& object : value["objects"])
        scene->objects.push_back(parseObject(object, name, dir, "", scene->settings));
    // Runs last, when the whole tree with its templates and placed objects is complete.
    checkSceneRules(registry_, *scene);
    return scene;
}

std::shared_ptr<const SceneFile> SceneLoader::loadScene(const fs::path& file) {
    const json value = readJsonFile(file);
    // Messages use the normalised label, while templates are looked for beside the file as it was
    // given.
    return loadSceneValue(value, fileLabel(file), file.parent_path());
}

// Works from the spec alone, without the loader or the scene's JSON file, so it can run again at
// any time.
void SceneLoader::instantiate(Scene& scene, std::shared_ptr<const SceneFile> file) {
    std::vector<PendingComponent> pending;
    std::vector<GameObject*> roots;
    // All roots are built before any field is applied, because a field under one root may refer to
    // an object under another.
    for (const ObjectSpec& spec : file->objects)
        roots.push_back(&buildObjects(scene, spec, nullptr, pending));
    // Must come before waking, so that behaviours wake with their fields and references already
    // set.
    applyFields(pending, file->templates);
    try {
        for (GameObject* root : roots)
            scene.awaken(*root);
    } catch (const std::logic_error& e) {
        // A behaviour that finds its scene unusable when it is created names the object; add the file.
        throw SceneError(file->file + ": " + e.what());
    } catch (const SceneError& e) {
        // So does one whose fields are checked only when it wakes (a camera's size, a map file).
        throw SceneError(file->file + ": " + e.what());
    }
    // The lambda shares ownership of the SceneFile, so the specs outlive the caller's pointer. It
    // is set last: if waking throws, the scene is given no new builder.
    scene.setSceneBuilder([file](Scene& s) { instantiate(s, file); });
}

} // namespace hex
