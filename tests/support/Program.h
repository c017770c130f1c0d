#pragma once
// Runs the real `hexgun` program, as a player or an outside tool would, and reads its JSON lines.
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace hex::test {

struct ProgramRun {
    int exitCode = -1;
    std::string out; // stdout and stderr together
};

// Runs a shell command line, its stderr into its stdout.
inline ProgramRun runCommand(const std::string& commandLine) {
    ProgramRun r;
    const std::string command = commandLine + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        r.out += buffer.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `workingDir` empty: the test's own working directory.
inline ProgramRun runHexgun(const std::string& args, const std::string& workingDir = "") {
    return runCommand((workingDir.empty() ? "" : "cd " + workingDir + " && ") + HEXGUN_EXE + " " + args);
}

// One JSON value per non-empty line, keys in the order the program wrote them.
inline std::vector<nlohmann::ordered_json> jsonLines(const std::string& text) {
    std::vector<nlohmann::ordered_json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

} // namespace hex::test
