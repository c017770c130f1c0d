#pragma once
// The player's settings on disk: `$XDG_CONFIG_HOME/hexgun/settings.json`, or
// `~/.config/hexgun/settings.json` where XDG_CONFIG_HOME is unset or not an absolute path.
//
// Settings never stop the game. A missing file is a first start (the defaults, nothing said). A
// damaged file (not JSON, an unknown key, a value out of range) is reported once on the given
// stream, naming the file and the place, and the defaults are used; it is kept beside as
// `settings.json.damaged` before the first save replaces it, so hand edits are not lost. A file
// that cannot be written (a read-only folder, a full disk) is reported once and play goes on;
// a later save that works again is reported as well. Saves go to a temporary file first and
// then replace the old one, so a crash mid-save never leaves half a file.
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "platform/settings/Settings.h"

namespace hex {

// From the environment as above; nullopt when neither XDG_CONFIG_HOME nor HOME gives a folder.
std::optional<std::filesystem::path> defaultSettingsPath();

class SettingsFile {
public:
    // `path` unset: settings live in memory only (reported once, at load).
    SettingsFile(std::optional<std::filesystem::path> path, std::ostream& report);

    Settings load();
    // Writes only when the settings differ from what the file last held.
    void save(const Settings& settings);

    const std::optional<std::filesystem::path>& path() const { return path_; }

private:
    std::optional<std::filesystem::path> path_;
    std::ostream& report_;
    std::optional<Settings> written_; // what the file holds now, as far as we know
    bool damaged_ = false;            // keep the damaged file before the first write
    bool writeFailed_ = false;        // reported, until a save works again
};

} // namespace hex
