#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace hex::tools {

// The whole file as bytes, or nothing if it cannot be opened; each tool words its own error.
inline std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace hex::tools
