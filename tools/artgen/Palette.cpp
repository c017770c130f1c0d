/*
 * Reads palette text into a map from colour name to Rgba and answers lookups in it. parse walks
 * the lines from splitLines, skips blanks and comments, and hands the second word of each
 * remaining line to parseHexColour. The first faulty line ends the read through failAt, so a
 * caller never gets a partly filled palette.
 */
#include "Palette.h"

#include "ArtError.h"
#include "TextLines.h"

#include <charconv>

namespace hex::art {
namespace {

std::optional<Rgba> parseHexColour(std::string_view word) {
    if (word.size() != 7 && word.size() != 9) return std::nullopt;
    if (word[0] != '#') return std::nullopt;
    // Alpha starts at 255, so "#ff8000" gives 255, 128, 0, 255 after three passes; a
    // nine-character word makes a fourth pass that overwrites it.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < word.size(); ++i) {
        const char* first = word.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(first, first + 2, channels[i], 16);
        // from_chars may stop after one digit, as with "1g", so the end must be checked too.
        if (error != std::errc() || end != first + 2) return std::nullopt;
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace

Palette Palette::parse(std::string_view text, const std::string& fileName) {
    Palette palette;
    for (const TextLine& line : splitLines(text)) {
        // A colour line itself starts with a name, never '#', so the comment rule is unambiguous.
        if (isBlankOrComment(line.text)) continue;
        const auto words = splitWords(line.text);
        if (words.size() != 2)
            failAt(fileName, line.number,
                   "expected \"name #rrggbb\", got \"" + std::string(line.text) + "\"");
        const auto colour = parseHexColour(words[1]);
        if (!colour)
            failAt(fileName, line.number,
                   "colour of \"" + std::string(words[0]) + "\" must be #rrggbb or #rrggbbaa, not \"" +
                       std::string(words[1]) + "\"");
        if (!palette.colours_.emplace(std::string(words[0]), *colour).second)
            failAt(fileName, line.number, "colour \"" + std::string(words[0]) + "\" is defined twice");
    }
    return palette;
}

std::optional<Rgba> Palette::find(std::string_view name) const {
    const auto it = colours_.find(name);
    if (it == colours_.end()) return std::nullopt;
    return it->second;
}

} // namespace hex::art
