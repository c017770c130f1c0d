#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hex::art {

// One line of an art source file, numbered from 1, with trailing spaces, tabs and '\r' removed so
// that files saved with Windows line endings or stray trailing blanks read the same.
struct TextLine {
    int number = 0;
    std::string_view text;
};

// Splits text into lines. The views point into `text`, which must outlive them.
std::vector<TextLine> splitLines(std::string_view text);

// Splits a line into words separated by spaces or tabs.
std::vector<std::string_view> splitWords(std::string_view line);

bool isBlankOrComment(std::string_view line);

// Reads a whole decimal integer or throws ArtError naming file, line and what the number is for.
int parseInt(std::string_view word, const std::string& file, int line, const std::string& what);

// Reads a whole decimal number (such as "12" or "2.5") or throws ArtError like parseInt.
double parseNumber(std::string_view word, const std::string& file, int line, const std::string& what);

// Reads a file into a string or throws ArtError naming it.
std::string readTextFile(const std::string& path);

} // namespace hex::art
