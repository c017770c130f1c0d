/*
 * Finds where the settings live, loads them or falls back to the defaults, and saves them by
 * writing a neighbouring file and renaming it over the old one. load() remembers what a good file
 * held and whether a bad one was met; save() uses both, to skip a write that would change nothing
 * and to move a damaged file aside first. So load() has to run before the first save(), or a
 * damaged file would be replaced without being kept.
 */
#include "platform/settings/SettingsFile.h"

#include <cstdlib>
#include <fstream>
#include <ostream>

#include "platform/serial/JsonFile.h"
#include "platform/serial/SceneError.h"

namespace hex {
namespace {

// Unset, empty and relative values all give nullopt, so the caller can simply go on to its next
// variable.
std::optional<std::filesystem::path> absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path p(value);
    // The XDG rules: a relative value is to be ignored.
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

// Empty when written; otherwise why not.
std::string writeFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return "cannot make the folder \"" + path.parent_path().string() + "\": " + error.message();
    std::filesystem::path temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot open \"" + temporary.string() + "\" for writing";
        out << text;
        // Pushes the buffered bytes out now, so that a full disk shows in the check below, before
        // the rename touches the old file.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return "cannot write \"" + temporary.string() + "\" (is the disk full?)";
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // A second error code, because `error` still holds the reason for the failed rename that
        // the message needs.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "cannot replace \"" + path.string() + "\": " + error.message();
    }
    return {};
}

} // namespace

std::optional<std::filesystem::path> defaultSettingsPath() {
    if (auto config = absoluteFolder("XDG_CONFIG_HOME")) return *config / "hexgun" / "settings.json";
    if (auto home = absoluteFolder("HOME")) return *home / ".config" / "hexgun" / "settings.json";
    return std::nullopt;
}

SettingsFile::SettingsFile(std::optional<std::filesystem::path> path, std::ostream& report)
    : path_(std::move(path)), report_(report) {
}

Settings SettingsFile::load() {
    if (!path_) {
        report_ << "hexgun: no home folder (HOME) to keep settings in; settings last until the game closes\n";
        writeFailed_ = true;
        return {};
    }
    std::error_code error;
    if (!std::filesystem::exists(*path_, error)) return {}; // a first start
    const TextFile file = readTextFile(*path_);
    try {
        // A file that cannot be read joins the malformed ones in the catch below.
        if (!file.problem.empty()) throw SceneError(path_->string() + ": " + file.problem);
        Settings s = settingsFromJson(parseJsonText(file.text, path_->string()), path_->string());
        // Set only after a good load. After a first start or a damaged file it stays empty, which
        // equals no settings, so the next save writes even plain defaults.
        written_ = s;
        return s;
    } catch (const SceneError& e) {
        report_ << "hexgun: damaged settings: " << e.what() << "; using the defaults (the file is kept as "
                << path_->filename().string() << ".damaged)\n";
        damaged_ = true;
        return {};
    }
}

void SettingsFile::save(const Settings& settings) {
    if (!path_ || written_ == settings) return;
    if (damaged_) {
        std::filesystem::path kept = *path_;
        kept += ".damaged";
        std::error_code error;
        std::filesystem::rename(*path_, kept, error);
        damaged_ = false; // once: a second try would only fail the same way
    }
    const std::string problem = writeFile(*path_, settingsToJson(settings).dump(2) + "\n");
    if (problem.empty()) {
        if (writeFailed_) report_ << "hexgun: settings saved again to " << path_->string() << '\n';
        writeFailed_ = false;
        written_ = settings;
        return;
    }
    // Only the first failure in a row is reported. `written_` stays as it was, so saving the same
    // settings again makes another try.
    if (!writeFailed_) report_ << "hexgun: cannot save the settings: " << problem << "; playing on\n";
    writeFailed_ = true;
}

} // namespace hex
