#pragma once

#include "Rgba.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hex::art {

// The named colours every sprite sheet draws with, so all the game's art shares one look.
//
// File format, one colour a line:   name  #rrggbb   or   name  #rrggbbaa
// Blank lines and lines starting with '#' are comments.
// Names are unique; a sheet's legend refers to them.
class Palette {
public:
    // Throws ArtError naming `fileName` and the line for a malformed line or a repeated name.
    static Palette parse(std::string_view text, const std::string& fileName);

    std::optional<Rgba> find(std::string_view name) const;

private:
    std::map<std::string, Rgba, std::less<>> colours_;
};

} // namespace hex::art
