/*
 * Breaks source text into numbered lines and words, and turns words into numbers. The split
 * functions copy no characters: lines and words are views, so the text behind them must stay alive
 * while they are used. The number readers and readTextFile report faults through failAt.
 */
#include "TextLines.h"

#include "ArtError.h"
#include "ReadFile.h"

#include <charconv>

namespace hex::art {

std::vector<TextLine> splitLines(std::string_view text) {
    std::vector<TextLine> lines;
    int number = 1;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // With no line feed left, end is npos and substr takes the rest. A final line feed adds no
        // empty line, while an empty line in the middle is kept and numbered.
        std::string_view line = text.substr(0, end);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        lines.push_back({number++, line});
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const auto start = line.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) break;
        const auto end = line.find_first_of(" \t", start);
        // When end is npos the length is huge, and substr clips it to the line's end.
        words.push_back(line.substr(start, end - start));
        pos = end == std::string_view::npos ? line.size() : end;
    }
    return words;
}

bool isBlankOrComment(std::string_view line) {
    const auto first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

int parseInt(std::string_view word, const std::string& file, int line, const std::string& what) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Checking end refuses "12px"; a value too big for int sets error instead.
    if (error != std::errc() || end != word.data() + word.size())
        failAt(file, line, what + " must be a whole number, not \"" + std::string(word) + "\"");
    return value;
}

// from_chars ignores the locale, so the decimal mark is a point everywhere.
double parseNumber(std::string_view word, const std::string& file, int line, const std::string& what) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        failAt(file, line, what + " must be a number, not \"" + std::string(word) + "\"");
    return value;
}

std::string readTextFile(const std::string& path) {
    auto text = tools::readWholeFile(path);
    if (!text) failAt(path, 0, "cannot open the file");
    return std::move(*text);
}

} // namespace hex::art
