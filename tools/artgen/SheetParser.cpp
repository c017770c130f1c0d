/*
 * Parses sheet source text into a Sheet in two stages. SheetReader first walks the lines once, and
 * readLine decides from the current state whether a line is a pixel row, a legend entry or a
 * directive. Size and legend must come before the first frame, because rows are checked and
 * coloured as they are read. Whatever may depend on later lines, namely animations, rules, the
 * pivot and points, is kept with its line number and settled in finish. The first fault throws
 * through fail, so a Sheet is returned only when the whole text has passed.
 */
#include "SheetParser.h"

#include "ArtError.h"
#include "TextLines.h"

#include <algorithm>
#include <map>
#include <optional>

namespace hex::art {
namespace {

// A rule held with its line number until finishController can check its state against all the
// animations.
struct PendingRule {
    int line = 0;
    ControllerRule rule;
};

// An animation whose frames are still names, because those frames may be defined further down;
// finish turns them into indices.
struct PendingAnimation {
    int line = 0;
    std::string name;
    double fps = 0;
    bool loop = false;
    std::vector<std::string> frameNames;
};

// Holds the state of one parse and is good for one read call: read moves sheet_ out, and the
// legend, pending lists and line markers are not reset. It keeps references to the file name and
// palette, which must outlive it.
class SheetReader {
public:
    SheetReader(const std::string& file, const std::string& sheetName, const Palette& palette)
        : file_(file), palette_(palette) {
        sheet_.name = sheetName;
    }

    Sheet read(std::string_view text) {
        for (const TextLine& line : splitLines(text))
            readLine(line);
        // Text that ends in the middle of a frame has no later line to reveal the missing rows, so
        // they are caught here.
        checkNoOpenFrame();
        finish();
        // sheet_ is a member, so without the move the return would copy every pixel.
        return std::move(sheet_);
    }

private:
    // A pixel row never holds a space (space is not a legend character), so a line with one is a
    // directive or a comment, and a frame that is still short of rows ends there.
    static bool isPixelRow(std::string_view text) {
        return !text.empty() && text.find_first_of(" \t") == std::string_view::npos;
    }

    // The order of the tests matters. An open frame claims the line first, so a six-pixel row
    // spelling "legend" is still read as pixels. Only after that are comments skipped, legend
    // entries taken and the rest passed to readDirective.
    void readLine(const TextLine& line) {
        if (frameLine_ > 0) {
            if (isPixelRow(line.text)) {
                readRow(line);
                return;
            }
            // frameLine_ is still set here, so this call always throws: a blank line, or a comment
            // with spaces, may not interrupt a frame's rows.
            checkNoOpenFrame();
        }
        if (isBlankOrComment(line.text)) return;
        const auto words = splitWords(line.text);
        // Entries are told from directives by their one-character first word; every directive name
        // is longer. Blank lines and comments have returned above, so they do not close the
        // legend.
        if (inLegend_ && words[0].size() == 1) {
            readLegendEntry(line, words);
            return;
        }
        // A lone word right after a finished frame is taken as one row too many and gets a clearer
        // message than "unknown directive". The word legend is exempt because it is a complete
        // directive by itself.
        if (words.size() == 1 && words[0] != "legend" && line.number == lastRowLine_ + 1)
            fail(line.number, "frame \"" + sheet_.frames.back().name + "\" already has its " +
                                  std::to_string(sheet_.frameHeight) + " rows");
        inLegend_ = false;
        readDirective(line, words);
    }

    void readDirective(const TextLine& line, const std::vector<std::string_view>& words) {
        const std::string_view directive = words[0];
        if (directive == "size") {
            expectWords(line, words, 3, "size WIDTH HEIGHT");
            if (sizeLine_ > 0)
                fail(line.number, "size is already given on line " + std::to_string(sizeLine_));
            sheet_.frameWidth = frameSide(words[1], line.number, "frame width");
            sheet_.frameHeight = frameSide(words[2], line.number, "frame height");
            sizeLine_ = line.number;
        } else if (directive == "pivot") {
            expectWords(line, words, 3, "pivot X Y");
            if (pivotLine_ > 0)
                fail(line.number, "pivot is already given on line " + std::to_string(pivotLine_));
            // The range is checked in finish, since size may follow the pivot.
            sheet_.pivotX = parseInt(words[1], file_, line.number, "pivot x");
            sheet_.pivotY = parseInt(words[2], file_, line.number, "pivot y");
            pivotLine_ = line.number;
        } else if (directive == "columns") {
            expectWords(line, words, 2, "columns COUNT");
            if (columnsLine_ > 0)
                fail(line.number, "columns is already given on line " + std::to_string(columnsLine_));
            sheet_.columns = positive(words[1], line.number, "columns");
            columnsLine_ = line.number;
        } else if (directive == "point") {
            readPoint(line, words);
        } else if (directive == "legend") {
            expectWords(line, words, 1, "legend");
            // Takes effect from the next line; a later legend block adds to the same map rather
            // than replacing it.
            inLegend_ = true;
        } else if (directive == "anim") {
            readAnimation(line, words);
        } else if (directive == "default") {
            expectWords(line, words, 2, "default STATE");
            if (defaultLine_ > 0)
                fail(line.number, "default is already given on line " + std::to_string(defaultLine_));
            sheet_.defaultState = std::string(words[1]);
            defaultLine_ = line.number;
        } else if (directive == "rule") {
            readRule(line, words);
        } else if (directive == "frame") {
            openFrame(line, words);
        } else {
            fail(line.number,
                 "unknown directive \"" + std::string(directive) +
                     "\" (expected size, pivot, columns, point, legend, anim, default, rule or frame)");
        }
    }

    void readLegendEntry(const TextLine& line, const std::vector<std::string_view>& words) {
        expectWords(line, words, 2, "a legend entry: CHARACTER COLOUR");
        const char symbol = words[0][0];
        if (symbol == '#') fail(line.number, "'#' starts a comment and cannot be a legend character");
        const auto colour = palette_.find(words[1]);
        if (!colour) fail(line.number, "unknown palette colour \"" + std::string(words[1]) + "\"");
        if (!legend_.emplace(symbol, *colour).second)
            fail(line.number, std::string("legend character '") + symbol + "' is defined twice");
    }

    void readPoint(const TextLine& line, const std::vector<std::string_view>& words) {
        expectWords(line, words, 4, "point NAME X Y");
        Point point{std::string(words[1]), parseInt(words[2], file_, line.number, "point x"),
                    parseInt(words[3], file_, line.number, "point y")};
        const bool taken = std::any_of(sheet_.points.begin(), sheet_.points.end(),
                                       [&](const Point& p) { return p.name == point.name; });
        if (taken) fail(line.number, "point \"" + point.name + "\" is defined twice");
        sheet_.points.push_back(point);
        // Kept in step with sheet_.points, so index i in both belongs to the same point.
        pointLines_.push_back(line.number);
    }

    void readAnimation(const TextLine& line, const std::vector<std::string_view>& words) {
        if (words.size() < 5) fail(line.number, "expected \"anim NAME FPS loop|once FRAME...\"");
        PendingAnimation animation;
        animation.line = line.number;
        animation.name = std::string(words[1]);
        animation.fps = parseNumber(words[2], file_, line.number, "frames per second");
        // Negated so that NaN, which from_chars can read, is refused along with zero and
        // negatives.
        if (!(animation.fps > 0)) fail(line.number, "frames per second must be above 0");
        if (words[3] != "loop" && words[3] != "once")
            fail(line.number,
                 "expected loop or once after the frame rate, not \"" + std::string(words[3]) + "\"");
        animation.loop = words[3] == "loop";
        for (std::size_t i = 4; i < words.size(); ++i)
            animation.frameNames.emplace_back(words[i]);
        for (const PendingAnimation& other : animations_)
            if (other.name == animation.name)
                fail(line.number, "animation \"" + animation.name + "\" is defined twice");
        animations_.push_back(std::move(animation));
    }

    void readRule(const TextLine& line, const std::vector<std::string_view>& words) {
        // The arrow must stand apart as its own word: in "rule run->walk" the count is two, so the
        // line is refused.
        if (words.size() != 4 || words[2] != "->") fail(line.number, "expected \"rule FLAG -> STATE\"");
        PendingRule pending{line.number, {std::string(words[1]), std::string(words[3])}};
        // A second rule for a flag could never be chosen: the first one always wins.
        for (const PendingRule& other : rules_)
            if (other.rule.flag == pending.rule.flag)
                fail(line.number, "flag \"" + pending.rule.flag + "\" already has a rule on line " +
                                      std::to_string(other.line));
        rules_.push_back(std::move(pending));
    }

    void openFrame(const TextLine& line, const std::vector<std::string_view>& words) {
        expectWords(line, words, 2, "frame NAME");
        if (sizeLine_ == 0) fail(line.number, "size must be given before the first frame");
        if (legend_.empty()) fail(line.number, "the legend must be given before the first frame");
        const std::string name(words[1]);
        // The optional is tested for presence, so a match at index 0 counts as well. The search
        // runs before the push, or the new frame would find itself.
        if (frameIndex(name)) fail(line.number, "frame \"" + name + "\" is defined twice");
        sheet_.frames.push_back({name, {}});
        // frameSide caps both sides at 1024, so the product is at most 1,048,576 and fits an int.
        sheet_.frames.back().pixels.reserve(static_cast<std::size_t>(sheet_.frameWidth * sheet_.frameHeight));
        frameLine_ = line.number;
        frameRows_ = 0;
    }

    // Appends one row to the newest frame. Each byte is one pixel, so a character that UTF-8
    // encodes in several bytes counts as several.
    void readRow(const TextLine& line) {
        Frame& frame = sheet_.frames.back();
        if (static_cast<int>(line.text.size()) != sheet_.frameWidth)
            fail(line.number, "row is " + std::to_string(line.text.size()) + " pixels wide, frame \"" +
                                  frame.name + "\" needs " + std::to_string(sheet_.frameWidth));
        for (std::size_t column = 0; column < line.text.size(); ++column) {
            const auto it = legend_.find(line.text[column]);
            if (it == legend_.end())
                fail(line.number, "column " + std::to_string(column + 1) + ": character '" +
                                      line.text[column] + "' is not in the legend");
            frame.pixels.push_back(it->second);
        }
        // A frame ends with its last row, so the line after it is read as a directive again.
        if (++frameRows_ == sheet_.frameHeight) {
            frameLine_ = 0;
            // Remembered so that readLine can recognise a surplus row on the very next line.
            lastRowLine_ = line.number;
        }
    }

    // Called where a frame's rows must have ended: a frame still open here is short of rows.
    void checkNoOpenFrame() const {
        if (frameLine_ > 0)
            fail(frameLine_, "frame \"" + sheet_.frames.back().name + "\" has " + std::to_string(frameRows_) +
                                 " rows, frames are " + std::to_string(sheet_.frameHeight) + " tall");
    }

    // Runs after the last line. Size is confirmed first because the bounds tests need it, and
    // frame names are resolved only now that all frames are known.
    void finish() {
        if (sizeLine_ == 0) fail(0, "no size given");
        if (pivotLine_ == 0) fail(0, "no pivot given");
        if (sheet_.frames.empty()) fail(0, "no frames");
        if (!insideFrame(sheet_.pivotX, sheet_.pivotY)) fail(pivotLine_, "pivot lies outside the frame");
        for (std::size_t i = 0; i < sheet_.points.size(); ++i)
            if (!insideFrame(sheet_.points[i].x, sheet_.points[i].y))
                fail(pointLines_[i], "point \"" + sheet_.points[i].name + "\" lies outside the frame");
        // Zero means no columns line was given, as positive refuses 0; five frames then become one
        // row of five.
        if (sheet_.columns == 0) sheet_.columns = static_cast<int>(sheet_.frames.size());
        for (const PendingAnimation& pending : animations_) {
            // The name is copied, not moved, because finishController still searches animations_
            // by name.
            Animation animation{pending.name, {}, pending.fps, pending.loop};
            // With frames a and b in sheet order, the names a, b, a become the indices 0, 1, 0.
            for (const std::string& frameName : pending.frameNames) {
                const auto index = frameIndex(frameName);
                if (!index)
                    fail(pending.line, "animation \"" + pending.name + "\" names frame \"" + frameName +
                                           "\", which the sheet does not have");
                animation.frames.push_back(*index);
            }
            sheet_.animations.push_back(std::move(animation));
        }
        finishController();
    }

    // The controller is checked once every animation is known, so its lines may stand anywhere.
    void finishController() {
        if (!rules_.empty() && defaultLine_ == 0)
            fail(rules_.front().line,
                 "rules need a state to fall back on when no flag is set: add \"default STATE\"");
        if (defaultLine_ > 0 && !hasAnimation(sheet_.defaultState))
            fail(defaultLine_,
                 "default state \"" + sheet_.defaultState + "\" is not one of the sheet's animations");
        for (const PendingRule& pending : rules_) {
            if (!hasAnimation(pending.rule.state))
                fail(pending.line, "rule for flag \"" + pending.rule.flag + "\" names state \"" +
                                       pending.rule.state + "\", which is not one of the sheet's animations");
            // Pushed in source order, which decides the winner when several flags are set.
            sheet_.rules.push_back(pending.rule);
        }
    }

    bool hasAnimation(const std::string& name) const {
        return std::any_of(animations_.begin(), animations_.end(),
                           [&](const PendingAnimation& a) { return a.name == name; });
    }

    // Edges count as inside: a pivot under the feet sits at y == frameHeight.
    bool insideFrame(int x, int y) const {
        return x >= 0 && y >= 0 && x <= sheet_.frameWidth && y <= sheet_.frameHeight;
    }

    std::optional<int> frameIndex(const std::string& name) const {
        for (std::size_t i = 0; i < sheet_.frames.size(); ++i)
            if (sheet_.frames[i].name == name) return static_cast<int>(i);
        return std::nullopt;
    }

    int positive(std::string_view word, int line, const std::string& what) const {
        const int value = parseInt(word, file_, line, what);
        if (value <= 0) fail(line, what + " must be above 0");
        return value;
    }

    // A frame is drawn as rows of text, one character a pixel: a side beyond this is a typing
    // slip, and its pixels would be reserved before the first row is read.
    static constexpr int kMaxFrameSide = 1024;

    // A side of 1024 passes and 1025 is refused; positive has already turned away zero and
    // negatives.
    int frameSide(std::string_view word, int line, const std::string& what) const {
        const int value = positive(word, line, what);
        if (value > kMaxFrameSide)
            fail(line, what + " " + std::to_string(value) + " is over the " + std::to_string(kMaxFrameSide) +
                           " pixels a frame may have a side");
        return value;
    }

    void expectWords(const TextLine& line, const std::vector<std::string_view>& words, std::size_t count,
                     const std::string& form) const {
        if (words.size() != count) fail(line.number, "expected \"" + form + "\"");
    }

    // Being noreturn, it lets callers use a value straight after the check that guards it, as
    // readLegendEntry does with *colour.
    [[noreturn]] void fail(int line, const std::string& what) const { failAt(file_, line, what); }

    const std::string& file_;
    const Palette& palette_;
    Sheet sheet_;
    std::map<char, Rgba> legend_;
    std::vector<PendingAnimation> animations_;
    std::vector<PendingRule> rules_;
    std::vector<int> pointLines_;
    bool inLegend_ = false;
    // In sizeLine_, pivotLine_, columnsLine_ and defaultLine_, 0 means not given yet, which works
    // because lines are numbered from 1.
    int sizeLine_ = 0;
    int pivotLine_ = 0;
    int columnsLine_ = 0;
    int defaultLine_ = 0;
    // Line of the frame whose rows are being read, or 0 when no frame is open.
    int frameLine_ = 0;
    int frameRows_ = 0;
    // Starts at -1 so that lastRowLine_ + 1 is 0, a number no line has, until a frame is complete.
    int lastRowLine_ = -1;
};

} // namespace

Sheet parseSheet(std::string_view text, const std::string& fileName, const std::string& sheetName,
                 const Palette& palette) {
    return SheetReader(fileName, sheetName, palette).read(text);
}

} // namespace hex::art
