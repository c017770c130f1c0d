/*
 * Turns a file into a JSON value, and reports failures as SceneError with the file name and, where
 * it can be found, the line and column. readJsonFile chains the steps: readTextFile checks the
 * kind and size of the path before opening it, then parseJsonText scans the nesting and only then
 * hands the text to nlohmann. Positions are byte offsets into the unchanged text until
 * lineColumnOf converts them for a message.
 */
#include "platform/serial/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/serial/SceneError.h"

namespace hex {

// An offset past the end is clamped to the end. In "a\nbc", offset 3 passes 'a', the newline and
// 'b', which gives 2:2. Columns count bytes, so a multi-byte UTF-8 character takes several.
std::string lineColumnOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// Tracks only brackets and strings, without checking the syntax. With the limit at 256, a run of
// 257 opening brackets returns offset 256; unbalanced brackets are left for the parser to report.
std::optional<std::size_t> tooDeeplyNestedAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

nlohmann::json parseJsonText(const std::string& text, const std::string& fileName) {
    if (const auto at = tooDeeplyNestedAt(text))
        throw SceneError(fileName + ":" + lineColumnOf(text, *at) + ": nested deeper than " +
                         std::to_string(kMaxJsonNesting) + " levels");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann reports a byte offset; designers want a line and a column.
        std::string what = e.what();
        if (const auto cut = what.find("parse error"); cut != std::string::npos) what = what.substr(cut);
        // The library counts bytes from 1, so byte 5 is offset 4; the test keeps a 0 from wrapping
        // round in the unsigned subtraction.
        throw SceneError(fileName + ":" + lineColumnOf(text, e.byte == 0 ? 0 : e.byte - 1) +
                         ": malformed JSON: " + what);
    } catch (const nlohmann::json::exception& e) {
        // A number beyond double range ("1e400") carries no position, only its text: find it.
        const std::string what = e.what();
        const std::size_t open = what.find('\'');
        const std::size_t close = what.rfind('\'');
        // Without a quoted part both searches give npos, the comparison fails, and the message
        // names the file alone.
        const std::size_t at =
            open < close ? text.find(what.substr(open + 1, close - open - 1)) : std::string::npos;
        throw SceneError(fileName + (at == std::string::npos ? "" : ":" + lineColumnOf(text, at)) +
                         ": malformed JSON: " + what);
    }
}

void requireKnownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                      const std::string& where, const char* what) {
    for (const auto& [key, _] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            throw SceneError(where + ": unknown " + what + " \"" + key + "\"");
}

TextFile readTextFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return {{}, "cannot open file"};
    if (fs::is_directory(status)) return {{}, "is a folder, not a file"};
    if (!fs::is_regular_file(status)) return {{}, "is not a regular file (a pipe or a device?)"};
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxJsonFileBytes)
        return {{},
                "is " + std::to_string(size) + " bytes, above the limit of " +
                    std::to_string(kMaxJsonFileBytes)};
    // Binary mode keeps line endings as they are on disk, so offsets match the file's bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "cannot open file"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {{}, "cannot be read"};
    return {text.str(), {}};
}

nlohmann::json readJsonFile(const std::filesystem::path& path) {
    TextFile file = readTextFile(path);
    if (!file.problem.empty()) throw SceneError(path.string() + ": " + file.problem);
    return parseJsonText(file.text, path.string());
}

} // namespace hex
