#pragma once
// Reading JSON files with errors that name the file, and the line and column of a syntax error.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace hex {

// Throws SceneError: "<path>: cannot open file" or "<path>:<line>:<column>: malformed JSON: ...".
nlohmann::json readJsonFile(const std::filesystem::path& path);
nlohmann::json parseJsonText(const std::string& text, const std::string& fileName);

} // namespace hex
