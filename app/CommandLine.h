#pragma once
// The command line of `hexgun` (see main.cpp for its forms). Every bad argument is a UsageError
// that names it.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"

namespace hex {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Mode { Play, Headless, Scenario, Help };

struct Command {
    Mode mode = Mode::Play;
    HeadlessOptions headless; // also the play options (scene, seed)
    std::filesystem::path scenario;
};

// The bundled scene, found beside the executable's data directory or the source tree.
std::filesystem::path bundledScene();
Command parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

} // namespace hex
