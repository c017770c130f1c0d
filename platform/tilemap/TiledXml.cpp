/*
 * Converts a parsed Tiled XML document into JSON by walking its elements from the top: a map
 * builds its tilesets and then its layers, and these build their objects, properties and tile
 * data. Each builder starts from the element's attributes and then adds keys for the child
 * elements. Values that do not parse are kept as strings instead of being reported here, so the
 * reader of the JSON can name them. The code leans on pugixml giving empty nodes and empty strings
 * for what is absent, and checks for presence where a key must stay out of the result.
 */
#include "platform/tilemap/TiledXml.h"

#include "platform/tilemap/TiledError.h"
#include "platform/tilemap/TiledJson.h"

#include <pugixml.hpp>

#include "platform/core/StdCompat.h"
#include "platform/serial/JsonFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace hex {

namespace {

using nlohmann::json;

// An attribute's text as the JSON value Tiled's JSON export writes for it.
json attributeValue(const char* text) {
    // The whole text must parse, so "16" becomes an integer, "0.5" stops the integer attempt at
    // the dot and becomes a double, and "10,20" stays a string. Empty text stays an empty string,
    // not zero, and an integer too large for long long falls through to the double.
    const char* end = text + std::strlen(text);
    long long i = 0;
    if (auto [p, ec] = compat::fromChars(text, end, i); ec == std::errc() && p == end && end != text)
        return i;
    double d = 0;
    if (auto [p, ec] = compat::fromChars(text, end, d); ec == std::errc() && p == end && end != text)
        return d;
    return text;
}

// Attributes Tiled writes as strings in JSON even when they hold only digits (a layer named "1").
bool textAttribute(const char* name) {
    static const char* const names[] = {"name",         "type",           "class",     "source",
                                        "encoding",     "compression",    "tintcolor", "backgroundcolor",
                                        "orientation",  "renderorder",    "template",  "trans",
                                        "staggeraxis",  "staggerindex",   "color",     "draworder",
                                        "propertytype", "objectalignment"};
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* n) { return std::strcmp(n, name) == 0; });
}

// Every attribute of the element, except those named in `skip`.
json attributes(const pugi::xml_node& node, std::initializer_list<const char*> skip = {}) {
    json out = json::object();
    for (const pugi::xml_attribute& a : node.attributes()) {
        bool skipped = false;
        for (const char* s : skip)
            skipped = skipped || std::strcmp(a.name(), s) == 0;
        if (!skipped) out[a.name()] = textAttribute(a.name()) ? json(a.value()) : attributeValue(a.value());
    }
    return out;
}

// Yields an empty array when the holder has no properties element; callers test for that element
// first, so the key is then left out altogether.
json properties(const pugi::xml_node& holder) {
    json list = json::array();
    for (const pugi::xml_node& p : holder.child("properties").children("property")) {
        // A property without a type attribute is a string.
        const std::string type = p.attribute("type") ? p.attribute("type").value() : "string";
        json entry{{"name", p.attribute("name").value()}, {"type", type}};
        if (p.attribute("propertytype")) entry["propertytype"] = p.attribute("propertytype").value();
        // A multi-line string keeps its text in the element instead of `value`.
        const std::string text = p.attribute("value") ? p.attribute("value").value() : p.child_value();
        // A class property nests its members as properties of its own, so this recurses and then
        // folds the list into one object keyed by name: a member hp of type int with value 5
        // becomes {"hp": 5}. The members' own types are dropped. A bool that is neither true nor
        // false keeps its text, so that a reader can still see what was written.
        if (type == "class")
            entry["value"] = [&] {
                json members = json::object();
                for (const json& m : properties(p))
                    members[m["name"].get<std::string>()] = m["value"];
                return members;
            }();
        else if (type == "bool")
            entry["value"] = text == "true" ? json(true) : text == "false" ? json(false) : json(text);
        else if (type == "int" || type == "float" || type == "object")
            entry["value"] = attributeValue(text.c_str());
        else
            entry["value"] = text;
        list.push_back(std::move(entry));
    }
    return list;
}

json object(const pugi::xml_node& node) {
    json o = attributes(node);
    // Gives every object a name key, so an unnamed one reads as an empty name and not as a missing
    // field.
    if (node.attribute("name") == nullptr) o["name"] = "";
    // In XML these shapes are marked by a child element; in JSON they are boolean flags on the
    // object.
    if (node.child("point")) o["point"] = true;
    if (node.child("ellipse")) o["ellipse"] = true;
    if (node.child("text")) o["text"] = attributes(node.child("text"));
    for (const char* shape : {"polygon", "polyline"}) {
        if (!node.child(shape)) continue;
        json points = json::array();
        std::string all = node.child(shape).attribute("points").value();
        std::size_t at = 0;
        // Splits "0,0 16,0 16,8" at the spaces into three pairs, then each pair at its comma.
        // Doubled spaces give empty pairs, which are skipped. A pair without a comma, such as
        // "16", gets x 16 and an empty string for y, which is not a number and so does not pass
        // for a coordinate.
        while (at < all.size()) {
            std::size_t space = all.find(' ', at);
            if (space == std::string::npos) space = all.size();
            const std::string pair = all.substr(at, space - at);
            const std::size_t comma = pair.find(',');
            if (!pair.empty())
                points.push_back(
                    {{"x", attributeValue(pair.substr(0, comma).c_str())},
                     {"y", comma == std::string::npos ? json("")
                                                      : attributeValue(pair.substr(comma + 1).c_str())}});
            // After the last pair this steps past the end of the text, which ends the loop.
            at = space + 1;
        }
        o[shape] = std::move(points);
    }
    if (node.child("properties")) o["properties"] = properties(node);
    return o;
}

// Serves both object layers and the collision shapes drawn on a tileset tile, which have the same
// structure.
json objectGroup(const pugi::xml_node& node) {
    json g = attributes(node);
    g["type"] = "objectgroup";
    json objects = json::array();
    for (const pugi::xml_node& o : node.children("object"))
        objects.push_back(object(o));
    g["objects"] = std::move(objects);
    if (node.child("properties")) g["properties"] = properties(node);
    return g;
}

void addImage(json& into, const pugi::xml_node& image) {
    // A tileset made of separate images has none of its own, so no image keys are added to it; its
    // tiles bring theirs through the same call.
    if (!image) return;
    into["image"] = image.attribute("source").value();
    into["imagewidth"] = attributeValue(image.attribute("width").value());
    into["imageheight"] = attributeValue(image.attribute("height").value());
}

json tileset(const pugi::xml_node& node) {
    // Used for a standalone tileset file and for one embedded in a map; an embedded one keeps its
    // firstgid because the attributes are copied.
    json t = attributes(node, {"version", "tiledversion"});
    addImage(t, node.child("image"));
    if (node.child("tileoffset")) t["tileoffset"] = attributes(node.child("tileoffset"));
    if (node.child("properties")) t["properties"] = properties(node);
    json tiles = json::array();
    for (const pugi::xml_node& tile : node.children("tile")) {
        json entry = attributes(tile);
        addImage(entry, tile.child("image"));
        if (tile.child("properties")) entry["properties"] = properties(tile);
        if (tile.child("objectgroup")) entry["objectgroup"] = objectGroup(tile.child("objectgroup"));
        if (tile.child("animation")) {
            json frames = json::array();
            for (const pugi::xml_node& f : tile.child("animation").children("frame"))
                frames.push_back(attributes(f));
            entry["animation"] = std::move(frames);
        }
        tiles.push_back(std::move(entry));
    }
    // The key is present only when some tile has an entry of its own.
    if (!tiles.empty()) t["tiles"] = std::move(tiles);
    return t;
}

// CSV becomes the array of ids the JSON format holds; base64 text stays as it is.
json layerData(const pugi::xml_node& holder, const char* encoding) {
    std::string text = holder.child_value();
    // Anything but csv takes this branch, including the empty encoding of data stored as tile
    // elements. Such a layer is labelled xml, which decodeTileData refuses as an unknown encoding.
    if (std::strcmp(encoding, "csv") != 0) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
        return text;
    }
    json ids = json::array();
    std::size_t at = 0;
    // Cuts at commas only and strips line breaks from each cell, so "1,2,\n3,4" gives 1, 2, 3, 4.
    // Empty cells add nothing; a list that ends up too short is caught by the count check in
    // readCsv.
    while (at < text.size()) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        std::string cell = text.substr(at, comma - at);
        std::erase_if(cell, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
        if (!cell.empty()) ids.push_back(attributeValue(cell.c_str()));
        at = comma + 1;
    }
    return ids;
}

// Groups hold groups; each level is walked here, its JSON copy walked again by the readers.
constexpr int kMaxGroupNesting = 64;

json layers(const pugi::xml_node& parent, const std::string& file, int depth = 0) {
    // The map's own layers are at depth 0, so 64 nested groups are accepted and the 65th throws.
    // The limit bounds this recursion and the later walks over the JSON.
    if (depth > kMaxGroupNesting)
        throw TiledError(file + ": groups nested deeper than " + std::to_string(kMaxGroupNesting) +
                         " levels");
    json list = json::array();
    // Document order is kept, since it is the order in which Tiled stacks the layers. Elements
    // that are not layers, such as properties and tilesets, are skipped.
    for (const pugi::xml_node& node : parent.children()) {
        const std::string kind = node.name();
        json layer;
        if (kind == "layer") {
            layer = attributes(node);
            layer["type"] = "tilelayer";
            const pugi::xml_node data = node.child("data");
            // Without an encoding the ids are <tile> elements, a format Tiled no longer offers.
            layer["encoding"] = data.attribute("encoding") ? data.attribute("encoding").value() : "xml";
            if (data.attribute("compression")) layer["compression"] = data.attribute("compression").value();
            // Infinite maps split the data into chunks with their own position and size; encoding
            // and compression stand on the data element and hold for all its chunks.
            if (data.child("chunk")) {
                json chunks = json::array();
                for (const pugi::xml_node& c : data.children("chunk")) {
                    json chunk = attributes(c);
                    chunk["data"] = layerData(c, data.attribute("encoding").value());
                    chunks.push_back(std::move(chunk));
                }
                layer["chunks"] = std::move(chunks);
            } else {
                layer["data"] = layerData(data, data.attribute("encoding").value());
            }
        } else if (kind == "objectgroup") {
            layer = objectGroup(node);
        } else if (kind == "group") {
            layer = attributes(node);
            layer["type"] = "group";
            layer["layers"] = layers(node, file, depth + 1);
        } else if (kind == "imagelayer") {
            layer = attributes(node);
            layer["type"] = "imagelayer";
        } else {
            continue;
        }
        if (node.child("properties")) layer["properties"] = properties(node);
        // XML writes these as 0 or 1 where JSON has booleans, so 0 becomes false and 1 becomes
        // true. An absent flag stays absent, leaving the default to the reader.
        for (const char* flag : {"visible", "infinite"})
            if (layer.contains(flag)) layer[flag] = layer[flag] != 0;
        list.push_back(std::move(layer));
    }
    return list;
}

json map(const pugi::xml_node& node, const std::string& file) {
    json m = attributes(node, {"version", "tiledversion"});
    m["type"] = "map";
    if (m.contains("infinite")) m["infinite"] = m["infinite"] != 0;
    if (node.child("properties")) m["properties"] = properties(node);
    json sets = json::array();
    for (const pugi::xml_node& t : node.children("tileset")) {
        // An external tileset is recorded as a reference only; its file is not opened here.
        if (t.attribute("source"))
            sets.push_back({{"firstgid", attributeValue(t.attribute("firstgid").value())},
                            {"source", t.attribute("source").value()}});
        else
            sets.push_back(tileset(t));
    }
    m["tilesets"] = std::move(sets);
    m["layers"] = layers(node, file);
    return m;
}

} // namespace

json readTiledFile(const std::filesystem::path& file) {
    const auto extension = file.extension();
    // Any extension other than these two is read as JSON.
    return extension == ".tsx" || extension == ".tmx" ? readTiledXmlFile(file) : readTiledJsonFile(file);
}

json readTiledXmlFile(const std::filesystem::path& file) {
    const std::string name = file.generic_string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw TiledError(name + ": file not found");
    // If the size cannot be read, file_size returns the largest possible value, so the file is
    // refused here as well.
    if (std::filesystem::file_size(file, ec) > kMaxJsonFileBytes)
        throw TiledError(name + ": larger than " + std::to_string(kMaxJsonFileBytes) + " bytes");
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(file.c_str());
    if (!parsed)
        throw TiledError(name + ": malformed XML at byte " + std::to_string(parsed.offset) + ": " +
                         parsed.description());
    // The JSON holds copies of the text, so it outlives the XML document, which is freed on
    // return.
    if (const pugi::xml_node t = document.child("tileset")) return tileset(t);
    if (const pugi::xml_node m = document.child("map")) return map(m, name);
    throw TiledError(name + ": neither a Tiled map (<map>) nor a tileset (<tileset>)");
}

} // namespace hex
