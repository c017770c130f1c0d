#pragma once

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace hex {

// Reads a whole JSON file. Throws TiledError naming the file for a missing or unreadable file and,
// with line and column, for malformed JSON.
nlohmann::json readTiledJsonFile(const std::filesystem::path& file);

// A value inside a Tiled file together with where it sits, so that every complaint about it can
// name the file and the place (`level.tmj: layers[1] "Ground": data[3]: ...`). Holds a reference
// to the value: the document must outlive the node.
class TiledNode {
public:
    TiledNode(const nlohmann::json& value, std::string file);

    const nlohmann::json& json() const { return *value_; }
    // The place, for messages: `file: place`.
    std::string where() const;
    const std::string& file() const { return file_; }
    // Same node, shown as `place "label"` in messages (a layer's name, say).
    TiledNode labelled(std::string_view label) const;

    bool has(std::string_view key) const;
    // Both throw TiledError unless the node is an object holding the key / an array long enough.
    TiledNode operator[](std::string_view key) const;
    TiledNode operator[](std::size_t index) const;
    std::size_t arraySize() const;

    std::string asString() const;
    bool asBool() const;
    int asInt() const;
    int asPositiveInt() const;
    int asNonNegativeInt() const;
    std::uint32_t asTileId() const;
    float asFloat() const;
    // The number under `key`, or `fallback` when the node has no such key (Tiled leaves out
    // values at their defaults).
    float floatOr(std::string_view key, float fallback) const;
    // A colour as Tiled writes it, "#RRGGBB" or "#AARRGGBB", as r, g, b, a in 0..1.
    glm::vec4 asColour() const;

    [[noreturn]] void fail(std::string_view problem) const;

private:
    TiledNode(const nlohmann::json& value, std::string file, std::string place);
    void expect(bool ok, std::string_view what) const;

    const nlohmann::json* value_;
    std::string file_;
    std::string place_;
    bool labelled_ = false;
};

} // namespace hex
