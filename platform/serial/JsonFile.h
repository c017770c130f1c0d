#pragma once
// Reading JSON files with errors that name the file, and the line and column of a syntax error.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hex {

// Throws SceneError: "<path>: cannot open file" or "<path>:<line>:<column>: malformed JSON: ...".
nlohmann::json readJsonFile(const std::filesystem::path& path);
nlohmann::json parseJsonText(const std::string& text, const std::string& fileName);

// Every key of `object` must be one of `allowed`; otherwise SceneError
// "<where>: unknown <what> \"key\"", so a misspelt key is never silently ignored.
void requireKnownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
                      const std::string& where, const char* what);

} // namespace hex
