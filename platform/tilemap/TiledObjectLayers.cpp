/*
 * Turns a map's object layers into a tree of placed objects: one parent per layer, one child per
 * object in it. The reader flattens group layers into a list of object layers with summed offsets,
 * checks the requested names against that list, then places layer after layer in map order. One
 * LayerPlacer serves the whole read, because it gathers the object ids and the pending object
 * references of all placed layers. References become paths in a last pass, once every target has
 * its final name and index.
 */
#include "platform/tilemap/TiledObjectLayers.h"

#include "platform/core/ExactMath.h"
#include "platform/tilemap/TiledError.h"
#include "platform/tilemap/TiledJson.h"
#include "platform/tilemap/TiledLoader.h"
#include "platform/tilemap/TiledXml.h"

#include <algorithm>
#include <cmath>

namespace hex {

namespace {

nlohmann::json readColour(const TiledNode& value) {
    const glm::vec4 c = value.asColour();
    return {c.r, c.g, c.b, c.a};
}

struct Property {
    std::string name;
    std::string type;
    TiledNode value;
};

// A missing `type` counts as "string", and a holder without a `properties` list gives an empty
// result.
std::vector<Property> readProperties(const TiledNode& holder) {
    std::vector<Property> out;
    if (!holder.has("properties")) return out;
    const TiledNode list = holder["properties"];
    for (std::size_t i = 0; i < list.arraySize(); ++i) {
        const TiledNode p = list[i];
        out.push_back({p["name"].asString(), p.has("type") ? p["type"].asString() : "string", p["value"]});
    }
    return out;
}

// A property's value as a scene file would write it. Files are relative to the map, and so to
// the placed objects' base folder; objects are left to the caller.
nlohmann::json sceneValue(const Property& p) {
    // Colours are the one type converted here. An `object` property comes out as its raw id, which
    // placeObject then replaces or queues.
    if (p.type == "color") return readColour(p.value);
    return p.value.json();
}

class LayerPlacer {
public:
    LayerPlacer(const TiledNode& root, const std::filesystem::path& mapFile)
        : file_(mapFile.generic_string()), dir_(mapFile.parent_path()), corner_(tiledGridCorner(mapFile)),
          tileWidth_(static_cast<float>(root["tilewidth"].asPositiveInt())),
          tileHeight_(static_cast<float>(root["tileheight"].asPositiveInt())) {}

    struct Found {
        TiledNode node;
        glm::vec2 offset; // pixels: the layer's offset and those of the groups holding it
    };

    // Every object layer, groups included, in map order.
    void collect(const TiledNode& list, std::vector<Found>& out, glm::vec2 outer = glm::vec2(0.0f)) const {
        for (std::size_t i = 0; i < list.arraySize(); ++i) {
            const TiledNode layer = list[i];
            const std::string type = layer["type"].asString();
            // Offsets add up on the way down: a group at (16, 0) holding a layer at (0, 8) gives
            // that layer (16, 8).
            const glm::vec2 offset =
                outer + glm::vec2(layer.floatOr("offsetx", 0.0f), layer.floatOr("offsety", 0.0f));
            // A group's layers are added at the group's own place in the list, which keeps the map
            // order. Other layer types are passed over.
            if (type == "group") collect(layer["layers"], out, offset);
            if (type == "objectgroup") out.push_back({layer, offset});
        }
    }

    // Objects sit where Tiled draws them: a layer's offset moves its objects.
    PlacedObject place(const Found& found, std::size_t layerIndex) {
        const TiledNode& layerNode = found.node;
        // Must be set before the loop below, since placeObject adds it to each object's pixel
        // position.
        offset_ = found.offset;
        PlacedObject layer;
        layer.name = layerNode["name"].asString();
        layer.where = file_ + ": object layer \"" + layer.name + "\"";
        layer.baseDir = dir_;
        // The name becomes a segment of the paths resolveReferences builds, where '/' separates
        // the segments.
        if (layer.name.empty() || layer.name.find('/') != std::string::npos)
            throw TiledError(layer.where + ": a layer's name must be non-empty and hold no '/'");
        const TiledNode objects = layerNode.labelled(layer.name)["objects"];
        for (std::size_t i = 0; i < objects.arraySize(); ++i)
            layer.children.push_back(placeObject(objects[i], {layerIndex, i}));
        return layer;
    }

    // Object properties hold ids until every layer is placed; then they become paths from the
    // object holding the property (under its layer) to the one named.
    void resolveReferences(std::vector<PlacedObject>& layers) const {
        for (const Reference& ref : references_) {
            // `layers` must be the vector whose indices were passed to place(). Slots hold indices
            // and not pointers because the vectors grow, and so may move their elements, while
            // objects are being placed.
            PlacedOverride& o = layers[ref.holder.layer].children[ref.holder.object].overrides[ref.override];
            // An object in a layer left out by `layerNames` has no entry here either, so a
            // reference to it is refused.
            const auto found = ids_.find(ref.target);
            if (found == ids_.end())
                throw TiledError(o.where + ": object " + std::to_string(ref.target) +
                                 " is not in the object layers read");
            const PlacedObject& layer = layers[found->second.layer];
            const PlacedObject& target = layer.children[found->second.object];
            // The path finds its target by name, so a shared name would be ambiguous. Duplicates
            // are refused just for objects that are referred to; others may share a name.
            if (std::count_if(layer.children.begin(), layer.children.end(),
                              [&](const PlacedObject& other) { return other.name == target.name; }) > 1)
                throw TiledError(o.where + ": object " + std::to_string(ref.target) + " shares its name \"" +
                                 target.name + "\" with another object of layer \"" + layer.name +
                                 "\"; give it a name of its own");
            // The first ".." climbs from the holder to its layer, the second to the parent of all
            // layers. A reference to "key" in layer "Items" becomes "../../Items/key", also when
            // the holder is in "Items" itself.
            o.value = "../../" + layer.name + "/" + target.name;
        }
    }

private:
    // Indices of a placed object: its layer in the result, then its place among that layer's
    // children.
    struct Slot {
        std::size_t layer;
        std::size_t object;
    };
    // An `object` property waiting for its path: the object holding it, the index in that object's
    // overrides, and the id it names.
    struct Reference {
        Slot holder;
        std::size_t override;
        int target;
    };

    // Pixels with y down become cells with y up, measured from the grid's bottom-left corner. With
    // 16-pixel tiles and the corner at (0, 60), pixel (32, 928) gives (32/16 - 0, 60 - 928/16) =
    // (2, 2).
    glm::vec2 toMap(float px, float py) const {
        return {px / tileWidth_ - static_cast<float>(corner_.x),
                static_cast<float>(corner_.y) - py / tileHeight_};
    }

    PlacedObject placeObject(const TiledNode& node, Slot slot) {
        const int id = node["id"].asInt();
        // The ids of all placed layers share this map, so a repeat in another layer is caught too.
        // A silent overwrite would send references to the wrong object.
        if (!ids_.emplace(id, slot).second)
            node["id"].fail("object id " + std::to_string(id) + " is used twice");
        const std::string name = node.has("name") ? node["name"].asString() : "";
        PlacedObject o;
        o.name = name.empty() ? std::to_string(id) : name;
        o.where = file_ + ": object " + std::to_string(id) + (name.empty() ? "" : " \"" + name + "\"");
        o.baseDir = dir_;
        if (o.name.find('/') != std::string::npos)
            throw TiledError(o.where + ": an object's name must hold no '/'");
        if (node.has("template"))
            throw TiledError(o.where + ": made from the Tiled template \"" + node["template"].asString() +
                             "\"; export the map with detached templates (tiled --detach-templates)");

        // The layer offset is in pixels, so it is added before toMap converts to cells.
        const float x = node["x"].asFloat() + offset_.x;
        const float y = node["y"].asFloat() + offset_.y;
        const float w = node.floatOr("width", 0.0f);
        const float h = node.floatOr("height", 0.0f);
        const float r = node.floatOr("rotation", 0.0f);
        const bool point = node.has("point") && node["point"].asBool();
        const bool tile = node.has("gid");
        const bool shaped = node.has("polygon") || node.has("polyline") || node.has("text");
        glm::vec2 at = toMap(x, y);
        // Ellipses pass this test as well. A rectangle without a positive width and height keeps
        // its own x, y and gets no box size.
        if (!point && !tile && !shaped && w > 0.0f && h > 0.0f) {
            // Tiled turns a rectangle about its top-left corner; its centre turns with it (y down).
            const exact::SinCos turn = exact::sinCosDegrees(r);
            const float c = static_cast<float>(turn.cos), s = static_cast<float>(turn.sin);
            // The half-size vector is turned and added to the corner. A 32 x 16 rectangle at (64,
            // 64) turned by 90 degrees has c = 0 and s = 1, so its centre is (64 - 8, 64 + 16) =
            // (56, 80).
            const float cx = x + 0.5f * w * c - 0.5f * h * s;
            const float cy = y + 0.5f * w * s + 0.5f * h * c;
            at = toMap(cx, cy);
            // This is the size before turning; the turn is carried by `rotation` alone.
            o.boxSize = glm::vec2(w / tileWidth_, h / tileHeight_);
        }
        o.position = {at, 0.0f};
        // Flipping the y axis reverses the sense of a turn.
        o.rotation = -r;

        for (const Property& p : readProperties(node)) {
            const std::string where = o.where + ": property \"" + p.name + "\"";
            // `template` is consumed here and does not become an override.
            if (p.name == "template") {
                if (p.type != "string" && p.type != "file")
                    throw TiledError(where + ": expected a file, got a property of type " + p.type);
                o.templateFile = (dir_ / p.value.asString()).lexically_normal();
                continue;
            }
            // Exactly one dot with text on both sides is accepted: "A.b" passes, while "A", ".b",
            // "A." and "A.b.c" are refused.
            const std::size_t dot = p.name.find('.');
            if (dot == std::string::npos || dot == 0 || dot + 1 == p.name.size() ||
                p.name.find('.', dot + 1) != std::string::npos)
                throw TiledError(where + ": expected \"template\" or a \"Component.field\" property");
            o.overrides.push_back({p.name.substr(0, dot), p.name.substr(dot + 1), sceneValue(p), where});
            // Id 0 means no object and is written as null. Any other id is queued, since its
            // target may not be placed yet; the index is that of the override just pushed.
            if (p.type == "object") {
                const int target = p.value.asInt();
                if (target == 0)
                    o.overrides.back().value = nullptr;
                else
                    references_.push_back({slot, o.overrides.size() - 1, target});
            }
        }
        return o;
    }

    std::string file_;
    std::filesystem::path dir_;
    // Filled by placeObject across all layers, read by resolveReferences.
    std::map<int, Slot> ids_;
    std::vector<Reference> references_;
    glm::vec2 offset_{0.0f}; // of the layer being placed
    glm::ivec2 corner_;
    float tileWidth_;
    float tileHeight_;
};

} // namespace

TiledObjectLayers readTiledObjectLayers(const std::filesystem::path& mapFile,
                                        const std::vector<std::string>& layerNames) {
    const std::string file = mapFile.generic_string();
    const nlohmann::json document = readTiledFile(mapFile);
    const TiledNode root(document, file);
    TiledObjectLayers out;

    // Stored before the custom properties, so one of the same name replaces it.
    if (root.has("backgroundcolor")) out.properties["backgroundcolor"] = readColour(root["backgroundcolor"]);
    for (const Property& p : readProperties(root))
        out.properties[p.name] =
            p.type == "file"
                ? nlohmann::json(
                      (mapFile.parent_path() / p.value.asString()).lexically_normal().generic_string())
                : sceneValue(p);

    LayerPlacer placer(root, mapFile);
    std::vector<LayerPlacer::Found> all;
    placer.collect(root["layers"], all);
    // Each requested name must match exactly one layer. This runs before anything is placed, and
    // the error lists the names that do exist.
    for (const std::string& wanted : layerNames) {
        const auto count = std::count_if(all.begin(), all.end(), [&](const LayerPlacer::Found& l) {
            return l.node["name"].asString() == wanted;
        });
        if (count == 1) continue;
        std::string known;
        for (const LayerPlacer::Found& l : all)
            known += (known.empty() ? "\"" : ", \"") + l.node["name"].asString() + "\"";
        throw TiledError(file + ": " +
                         (count == 0
                              ? "no object layer named \"" + wanted +
                                    "\" (object layers: " + (known.empty() ? "none" : known) + ")"
                              : std::to_string(count) + " object layers are named \"" + wanted + "\""));
    }
    for (const LayerPlacer::Found& layer : all) {
        const std::string name = layer.node["name"].asString();
        if (!layerNames.empty() && std::find(layerNames.begin(), layerNames.end(), name) == layerNames.end())
            continue;
        // When `layerNames` is empty the check above has nothing to test, so duplicates are caught
        // here. Two layers of one name would make reference paths ambiguous.
        for (const PlacedObject& earlier : out.layers)
            if (earlier.name == name)
                throw TiledError(file + ": 2 object layers are named \"" + name + "\"; rename all but one");
        // The current size is the index the new layer is about to take, as its slots require.
        out.layers.push_back(placer.place(layer, out.layers.size()));
    }
    // Has to wait for the last layer, because an object may refer to one in a later layer.
    placer.resolveReferences(out.layers);
    return out;
}

} // namespace hex
