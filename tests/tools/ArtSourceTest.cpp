/*
 * Checks that palette and sheet text is read into the expected colours, frames, points, animations
 * and controller rules, and that faulty text is refused with a message giving the file and the
 * line. One small good sheet is the base: withLine swaps a line of it, so the sheet that results
 * differs from a known good one in a known place. The fixture parses the palette first, since a
 * sheet's legend refers to its colours by name. Sheet faults run as a parameterised table and
 * palette faults in a plain loop, and both compare the start of the message.
 */
#include "ArtError.h"
#include "Palette.h"
#include "SheetParser.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace hex::art {
namespace {

// Holds colours with and without alpha digits. A '#' at the start of a line opens a comment, while
// one after a name begins a colour.
const char* const kPalette = "# test colours\n"
                             "clear   #00000000\n"
                             "outline #102030\n"
                             "cloak   #405060\n"
                             "glow    #aabbcc80\n";

// A 3x2 sheet with two frames, an animation naming them out of order, a point and the default
// column count (all frames in one row).
const char* const kGoodSheet = "# a tiny sheet\n"
                               "size 3 2\n"
                               "pivot 1 2\n"
                               "point hand 3 0\n"
                               "legend\n"
                               ". clear\n"
                               "k outline\n"
                               "c cloak\n"
                               "anim Blink 2.5 once b a\n"
                               "\n"
                               "frame a\n"
                               "kck\n"
                               ".c.\n"
                               "frame b\n"
                               "...\n"
                               "kkk\n";

// The good sheet with line `line` replaced by `replacement`, which may be several lines. Each fault
// below is made this way, and its message must point at the changed line.
std::string withLine(int line, const std::string& replacement) {
    std::string out;
    // Lines count from 1, as they do in the error messages.
    int number = 1;
    std::size_t start = 0;
    const std::string text = kGoodSheet;
    // The loop counts on the text ending in a newline: find then succeeds for each line, and start
    // stops exactly at the text's size.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // An empty replacement leaves an empty line behind, so the lines after it keep their
        // numbers. A replacement of several lines pushes the later ones down.
        out += number == line ? replacement : text.substr(start, end - start);
        out += '\n';
        start = end + 1;
        ++number;
    }
    return out;
}

class ArtSourceTest : public ::testing::Test {
protected:
    // The text is passed in directly; "palette.txt" only serves as the name in error messages.
    Palette palette = Palette::parse(kPalette, "palette.txt");
};

TEST_F(ArtSourceTest, ReadsAGoodSheet) {
    // The second argument is the file name for messages, the third the name the sheet gets.
    const Sheet sheet = parseSheet(kGoodSheet, "tiny.txt", "tiny", palette);
    EXPECT_EQ(sheet.name, "tiny");
    EXPECT_EQ(sheet.frameWidth, 3);
    EXPECT_EQ(sheet.frameHeight, 2);
    // The sheet has no columns line, so the count is its number of frames.
    EXPECT_EQ(sheet.columns, 2);
    EXPECT_EQ(sheet.pivotX, 1);
    // A pivot at y 2 in a frame 2 tall, like the point at x 3 in a frame 3 wide, lies on the far
    // edge. That still counts as inside.
    EXPECT_EQ(sheet.pivotY, 2);
    ASSERT_EQ(sheet.points.size(), 1u);
    EXPECT_EQ(sheet.points[0].name, "hand");
    EXPECT_EQ(sheet.points[0].x, 3);

    ASSERT_EQ(sheet.frames.size(), 2u);
    const Rgba outline{0x10, 0x20, 0x30, 0xff};
    const Rgba cloak{0x40, 0x50, 0x60, 0xff};
    const Rgba clear{0, 0, 0, 0};
    // Pixels run row by row from the top left: "kck" and then ".c.".
    EXPECT_EQ(sheet.frames[0].pixels, (std::vector<Rgba>{outline, cloak, outline, clear, cloak, clear}));
    EXPECT_EQ(sheet.frames[1].name, "b");
    // Frames are 3 wide, so index 3 is the first pixel of the second row.
    EXPECT_EQ(sheet.frames[1].pixels[3], outline);

    ASSERT_EQ(sheet.animations.size(), 1u);
    EXPECT_EQ(sheet.animations[0].name, "Blink");
    // Animations hold frame indices, not names: "b a" becomes 1, 0 because frame a comes first in
    // the sheet.
    EXPECT_EQ(sheet.animations[0].frames, (std::vector<int>{1, 0}));
    EXPECT_DOUBLE_EQ(sheet.animations[0].fps, 2.5);
    EXPECT_FALSE(sheet.animations[0].loop);
}

// Files saved on Windows or with stray blanks after the rows must read the same: a '\r' or a
// trailing space left on a row would make it one pixel too wide.
TEST_F(ArtSourceTest, WindowsLineEndingsAndTrailingBlanksReadTheSame) {
    std::string crlf;
    for (char c : std::string(kGoodSheet)) {
        // Each line end gets two blanks and a '\r' before it, so "kck" becomes "kck  \r\n".
        // Directives, legend entries and the empty line get them too, and must read the same as
        // well.
        if (c == '\n') crlf += "  \r";
        crlf += c;
    }
    const Sheet plain = parseSheet(kGoodSheet, "tiny.txt", "tiny", palette);
    const Sheet windows = parseSheet(crlf, "tiny.txt", "tiny", palette);
    // The sizes must agree before the loop, which indexes both lists by the plain sheet's count.
    ASSERT_EQ(windows.frames.size(), plain.frames.size());
    for (std::size_t i = 0; i < plain.frames.size(); ++i)
        EXPECT_EQ(windows.frames[i].pixels, plain.frames[i].pixels);
}

TEST_F(ArtSourceTest, ColumnsLaysFramesOutInRows) {
    const std::string text = std::string("columns 1\n") + kGoodSheet;
    const Sheet sheet = parseSheet(text, "tiny.txt", "tiny", palette);
    EXPECT_EQ(sheet.columns, 1);
    EXPECT_EQ(sheet.rows(), 2);
    EXPECT_EQ(sheet.frameX(1), 0);
    // With one column the second frame lies below the first, at 1 * 2 = 2 pixels down.
    EXPECT_EQ(sheet.frameY(1), 2);
}

// The controller lines may stand before the states they name; the rules keep the file's order,
// which is the order the game tries them in.
TEST_F(ArtSourceTest, ReadsTheControllerInFileOrder) {
    const std::string text = withLine(9, "default Stare\n"
                                         "rule Shut -> Stare\n"
                                         "rule Blink -> Blink\n"
                                         "anim Blink 2.5 once b a\n"
                                         "anim Stare 1 loop a");
    const Sheet sheet = parseSheet(text, "tiny.txt", "tiny", palette);
    EXPECT_EQ(sheet.defaultState, "Stare");
    ASSERT_EQ(sheet.rules.size(), 2u);
    EXPECT_EQ(sheet.rules[0].flag, "Shut");
    EXPECT_EQ(sheet.rules[0].state, "Stare");
    // A flag may have the same name as a state; the two are separate.
    EXPECT_EQ(sheet.rules[1].flag, "Blink");
    EXPECT_EQ(sheet.rules[1].state, "Blink");

    const Sheet plain = parseSheet(kGoodSheet, "tiny.txt", "tiny", palette);
    EXPECT_TRUE(plain.defaultState.empty());
    EXPECT_TRUE(plain.rules.empty());
}

TEST_F(ArtSourceTest, PaletteReadsAlphaAndDefaultsToOpaque) {
    EXPECT_EQ(palette.find("glow"), (Rgba{0xaa, 0xbb, 0xcc, 0x80}));
    EXPECT_EQ(palette.find("cloak")->a, 0xff);
    EXPECT_FALSE(palette.find("missing"));
}

// One faulty sheet and the message it must give. The text in `what` also becomes the case's name
// through caseName, so two entries must still differ after their blanks and signs turn into
// underscores.
struct BadSource {
    const char* what;
    std::string text;
    const char* message; // the whole expected start of the message: file, line and fault

    // GoogleTest finds this overload through the argument's type and prints the short description,
    // instead of the raw bytes of the struct.
    friend void PrintTo(const BadSource& bad, std::ostream* out) { *out << bad.what; }
};

// Joins the fixture, for its palette, with the parameter interface, as a fixture derived from
// plain Test has no GetParam.
class BadSheetTest : public ArtSourceTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(BadSheetTest, NamesFileAndLine) {
    try {
        parseSheet(GetParam().text, "tiny.txt", "tiny", palette);
        FAIL() << "no error for " << GetParam().what;
    } catch (const ArtError& error) {
        // Only as much of the message as the case gives is compared, and from its start, so file
        // and line must come first while the ending may be cut short in the table.
        EXPECT_EQ(std::string(error.what()).substr(0, std::string(GetParam().message).size()),
                  GetParam().message)
            << "full message: " << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadSheetTest,
    ::testing::Values(
        BadSource{"bad character", withLine(12, "kxk"),
                  "tiny.txt:12: column 2: character 'x' is not in the legend"},
        BadSource{"short row", withLine(13, ".c"), "tiny.txt:13: row is 2 pixels wide, frame \"a\" needs 3"},
        BadSource{"long row", withLine(15, "...."), "tiny.txt:15: row is 4 pixels wide, frame \"b\" needs 3"},
        BadSource{"unknown palette entry", withLine(8, "c cape"),
                  "tiny.txt:8: unknown palette colour \"cape\""},
        BadSource{"frame short of rows", withLine(13, ""),
                  "tiny.txt:11: frame \"a\" has 1 rows, frames are 2 tall"},
        BadSource{"frame short of rows at the end", withLine(16, ""), "tiny.txt:14: frame \"b\" has 1 rows"},
        BadSource{"one row too many", withLine(14, "kkk"), "tiny.txt:14: frame \"a\" already has its 2 rows"},
        BadSource{"frame named twice", withLine(14, "frame a"), "tiny.txt:14: frame \"a\" is defined twice"},
        BadSource{"animation of a missing frame", withLine(9, "anim Blink 4 loop a c"),
                  "tiny.txt:9: animation \"Blink\" names frame \"c\""},
        BadSource{"loop or once missing", withLine(9, "anim Blink 4 a b"),
                  "tiny.txt:9: expected loop or once"},
        BadSource{"zero frame rate", withLine(9, "anim Blink 0 loop a"),
                  "tiny.txt:9: frames per second must be above 0"},
        BadSource{"legend character twice", withLine(8, "k cloak"),
                  "tiny.txt:8: legend character 'k' is defined twice"},
        BadSource{"unknown directive", withLine(3, "pivto 1 2"), "tiny.txt:3: unknown directive \"pivto\""},
        BadSource{"size not a number", withLine(2, "size 3 tall"),
                  "tiny.txt:2: frame height must be a whole number"},
        BadSource{"size of zero", withLine(2, "size 0 2"), "tiny.txt:2: frame width must be above 0"},
        BadSource{"size too tall", withLine(2, "size 2 65536020"),
                  "tiny.txt:2: frame height 65536020 is over the 1024 pixels a frame may have a side"},
        BadSource{"pivot outside the frame", withLine(3, "pivot 4 2"),
                  "tiny.txt:3: pivot lies outside the frame"},
        BadSource{"point outside the frame", withLine(4, "point hand 1 -1"),
                  "tiny.txt:4: point \"hand\" lies outside"},
        BadSource{"no pivot", withLine(3, ""), "tiny.txt: no pivot given"},
        BadSource{"frame before size", "legend\nk outline\nframe a\nk\n",
                  "tiny.txt:3: size must be given before"},
        BadSource{"default of a missing state", withLine(10, "default Stare"),
                  "tiny.txt:10: default state \"Stare\" is not one of the sheet's animations"},
        BadSource{"rule for a missing state", withLine(10, "default Blink\nrule Shut -> Stare"),
                  "tiny.txt:11: rule for flag \"Shut\" names state \"Stare\", which is not one of"},
        BadSource{"rules without a default", withLine(10, "rule Shut -> Blink"),
                  "tiny.txt:10: rules need a state to fall back on when no flag is set"},
        BadSource{"rule without its arrow", withLine(10, "default Blink\nrule Shut Blink"),
                  "tiny.txt:11: expected \"rule FLAG -> STATE\""},
        BadSource{"second rule for a flag",
                  withLine(10, "default Blink\nrule Shut -> Blink\nrule Shut -> Blink"),
                  "tiny.txt:12: flag \"Shut\" already has a rule on line 11"},
        BadSource{"default given twice", withLine(10, "default Blink\ndefault Blink"),
                  "tiny.txt:11: default is already given on line 10"}),
    hex::tests::caseName<BadSource>);

// Message is again only the start of what is expected.
struct BadPalette {
    const char* text;
    const char* message;
};

TEST(PaletteErrorTest, NamesFileAndLine) {
    const BadPalette cases[] = {
        {"clear #00000000\nred #ff00\n",
         "palette.txt:2: colour of \"red\" must be #rrggbb or #rrggbbaa, not \"#ff00\""},
        {"red #gg0000\n", "palette.txt:1: colour of \"red\" must be #rrggbb"},
        {"red ff0000\n", "palette.txt:1: colour of \"red\" must be #rrggbb"},
        {"red\n", "palette.txt:1: expected \"name #rrggbb\""},
        {"red #ff0000\n\nred #00ff00\n", "palette.txt:3: colour \"red\" is defined twice"},
    };
    for (const BadPalette& bad : cases) {
        SCOPED_TRACE(bad.text);
        try {
            Palette::parse(bad.text, "palette.txt");
            // ADD_FAILURE records the fault and goes on, where FAIL would leave the test and skip
            // the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const ArtError& error) {
            EXPECT_EQ(std::string(error.what()).substr(0, std::string(bad.message).size()), bad.message)
                << "full message: " << error.what();
        }
    }
}

} // namespace
} // namespace hex::art
