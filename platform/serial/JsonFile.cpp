#include "platform/serial/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/serial/SceneError.h"

namespace hex {

nlohmann::json parseJsonText(const std::string& text, const std::string& fileName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann reports a byte offset; designers want a line and a column.
        const std::size_t offset = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        if (const auto cut = what.find("parse error"); cut != std::string::npos) what = what.substr(cut);
        throw SceneError(fileName + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": malformed JSON: " + what);
    }
}

void requireKnownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                      const std::string& where, const char* what) {
    for (const auto& [key, _] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            throw SceneError(where + ": unknown " + what + " \"" + key + "\"");
}

nlohmann::json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path.string() + ": cannot open file");
    std::ostringstream text;
    text << in.rdbuf();
    return parseJsonText(text.str(), path.string());
}

} // namespace hex
