/*
 * Reads a JSON file and gives checked access to the values in it, turning a wrong type, a missing
 * field or an out-of-range number into a TiledError that names the spot. The parsed document stays
 * with the caller; a TiledNode holds a pointer into it plus the file name and a textual path.
 * Indexing checks the container and returns a child with a longer path, and the typed readers
 * check a value before converting it. Their complaints all end in fail(), which puts the path in
 * front of the message.
 */
#include "platform/tilemap/TiledJson.h"

#include "platform/serial/JsonFile.h"
#include "platform/tilemap/TiledError.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace hex {

namespace {

// nlohmann reports a byte offset; people editing a level want a line and column.
std::string lineAndColumn(const std::string& text, std::size_t byte) {
    const std::size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

// The parser's own explanation without its exception id and its (byte-based) position.
std::string parserReason(const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    // The search starts at "column " so that the colon found is the one closing the position.
    // Without a column it takes the first colon in the text, and with no colon at all the whole
    // message is kept.
    const std::size_t column = what.find("column ");
    const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string typeName(const nlohmann::json& v) {
    // is_number() is true for integers too, so this test has to come first.
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number with a fraction";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "a boolean";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

} // namespace

nlohmann::json readTiledJsonFile(const std::filesystem::path& file) {
    const std::string name = file.generic_string();
    std::error_code ec;
    // With an error code these queries do not throw; a path that cannot be queried is reported as
    // not found.
    if (!std::filesystem::exists(file, ec)) throw TiledError(name + ": file not found");
    if (!std::filesystem::is_regular_file(file, ec)) throw TiledError(name + ": not a regular file");
    const TextFile read = readTextFile(file);
    if (!read.problem.empty()) throw TiledError(name + ": " + read.problem);
    const std::string& content = read.text;
    // Checked before parsing, so a file nested too deeply never reaches the parser. The + 1 turns
    // an offset into the count from 1 that lineAndColumn expects.
    if (const auto at = tooDeeplyNestedAt(content))
        throw TiledError(name + ": " + lineAndColumn(content, *at + 1) + ": nested deeper than " +
                         std::to_string(kMaxJsonNesting) + " levels");
    // parse_error derives from the library's general exception, so its handler must stay first or
    // the position would be lost.
    try {
        return nlohmann::json::parse(content);
    } catch (const nlohmann::json::parse_error& e) {
        throw TiledError(name + ": " + lineAndColumn(content, e.byte) +
                         ": malformed JSON: " + parserReason(e));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond double range ("1e400"): the library gives no position.
        throw TiledError(name + ": malformed JSON: " + e.what());
    }
}

TiledNode::TiledNode(const nlohmann::json& value, std::string file) : TiledNode(value, std::move(file), {}) {
}

TiledNode::TiledNode(const nlohmann::json& value, std::string file, std::string place)
    : value_(&value), file_(std::move(file)), place_(std::move(place)) {
}

std::string TiledNode::where() const {
    return place_.empty() ? file_ : file_ + ": " + place_;
}

// The flag only changes how the next key is joined on: `layers[1] "Ground": data` instead of
// `layers[1].data`. Children start without it.
TiledNode TiledNode::labelled(std::string_view label) const {
    TiledNode node = *this;
    node.place_ += " \"" + std::string(label) + "\"";
    node.labelled_ = true;
    return node;
}

// Answers false for a value that is not an object, where operator[] would throw. A key holding
// null counts as present.
bool TiledNode::has(std::string_view key) const {
    return value_->is_object() && value_->contains(key);
}

TiledNode TiledNode::operator[](std::string_view key) const {
    expect(value_->is_object(), "an object");
    auto it = value_->find(key);
    if (it == value_->end()) fail("missing field \"" + std::string(key) + "\"");
    std::string place =
        place_.empty() ? std::string(key) : place_ + (labelled_ ? ": " : ".") + std::string(key);
    return {*it, file_, std::move(place)};
}

TiledNode TiledNode::operator[](std::size_t index) const {
    expect(value_->is_array(), "an array");
    if (index >= value_->size())
        fail("has " + std::to_string(value_->size()) + " entries, no entry " + std::to_string(index));
    return {(*value_)[index], file_, place_ + "[" + std::to_string(index) + "]"};
}

std::size_t TiledNode::arraySize() const {
    expect(value_->is_array(), "an array");
    return value_->size();
}

std::string TiledNode::asString() const {
    expect(value_->is_string(), "a string");
    return value_->get<std::string>();
}

bool TiledNode::asBool() const {
    expect(value_->is_boolean(), "a boolean");
    return value_->get<bool>();
}

int TiledNode::asInt() const {
    expect(value_->is_number_integer(), "an integer");
    // The library keeps non-negative integers as unsigned, so the two kinds are compared in their
    // own 64-bit types before narrowing. 3000000000 is refused here rather than wrapping to a
    // negative int.
    const bool fits =
        value_->is_number_unsigned()
            ? value_->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : value_->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  value_->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) fail("integer " + value_->dump() + " is out of range");
    return value_->get<int>();
}

int TiledNode::asPositiveInt() const {
    const int v = asInt();
    if (v <= 0) fail("expected a positive integer, got " + std::to_string(v));
    return v;
}

int TiledNode::asNonNegativeInt() const {
    const int v = asInt();
    if (v < 0) fail("expected a non-negative integer, got " + std::to_string(v));
    return v;
}

std::uint32_t TiledNode::asTileId() const {
    expect(value_->is_number_integer(), "a tile id (an integer)");
    // The full 32 bits are accepted because stored ids carry flip flags in their top bits; asInt
    // would refuse an id from 0x80000000 up.
    constexpr auto Largest = std::numeric_limits<std::uint32_t>::max();
    const bool fits = value_->is_number_unsigned() ? value_->get<std::uint64_t>() <= Largest
                                                   : value_->get<std::int64_t>() >= 0 &&
                                                         value_->get<std::int64_t>() <= std::int64_t{Largest};
    if (!fits) fail("tile id " + value_->dump() + " is outside 0 to " + std::to_string(Largest));
    return value_->get<std::uint32_t>();
}

float TiledNode::asFloat() const {
    expect(value_->is_number(), "a number");
    if (std::abs(value_->get<double>()) > static_cast<double>(std::numeric_limits<float>::max()))
        fail("number " + value_->dump() + " is beyond the range of a float");
    return value_->get<float>();
}

float TiledNode::floatOr(std::string_view key, float fallback) const {
    return has(key) ? (*this)[key].asFloat() : fallback;
}

glm::vec4 TiledNode::asColour() const {
    const std::string text = asString();
    const bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                    text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) fail("colour \"" + text + "\" is not #RRGGBB or #AARRGGBB");
    auto byte = [&](std::size_t at) {
        return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    // With nine characters alpha comes first and the colour starts at index 3: "#80FF0000" gives
    // red 1, green 0, blue 0 and alpha 128/255, about 0.5.
    const std::size_t rgb = text.size() == 9 ? 3 : 1;
    return {byte(rgb), byte(rgb + 2), byte(rgb + 4), text.size() == 9 ? byte(1) : 1.0f};
}

void TiledNode::fail(std::string_view problem) const {
    throw TiledError(where() + ": " + std::string(problem));
}

void TiledNode::expect(bool ok, std::string_view what) const {
    if (!ok) fail("expected " + std::string(what) + ", got " + typeName(*value_));
}

} // namespace hex
