#pragma once
// Reading JSON files with errors that name the file, and the line and column of a syntax error.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hex {

// Game files are hand-written levels, templates and scenarios: far below these. The size limit
// keeps a device or a runaway file from filling memory; the nesting limit keeps every reader
// that walks a value (and the JSON library, which copies recursively) within the stack.
inline constexpr std::uintmax_t kMaxJsonFileBytes = 64u * 1024u * 1024u;
inline constexpr int kMaxJsonNesting = 256;

// Throws SceneError: "<path>: cannot open file", "<path>: is a folder, not a file",
// "<path>:<line>:<column>: malformed JSON: ..." or a too deep or too large file.
nlohmann::json readJsonFile(const std::filesystem::path& path);
nlohmann::json parseJsonText(const std::string& text, const std::string& fileName);

// The whole of a file meant to hold text, or why it cannot be read: it is missing, a folder, a
// pipe or device (which may never end), or larger than kMaxJsonFileBytes.
struct TextFile {
    std::string text;
    std::string problem; // empty when the text was read
};
TextFile readTextFile(const std::filesystem::path& path);

// The byte offset of the first bracket nested deeper than kMaxJsonNesting, if any.
std::optional<std::size_t> tooDeeplyNestedAt(std::string_view text);
// 1-based "line:column" of a byte offset.
std::string lineColumnOf(std::string_view text, std::size_t offset);

// Every key of `object` must be one of `allowed`; otherwise SceneError
// "<where>: unknown <what> \"key\"", so a misspelt key is never silently ignored.
void requireKnownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                      const std::string& where, const char* what);

} // namespace hex
