/*
 * Settles on one font file path or throws FontNotFound. The environment setting is tried first and
 * ends the search either way, with a path or an error; only when it is unset or empty does the
 * build's own source decide, a packed file or a fontconfig match.
 */
#include "platform/sdl/FontLocator.h"

#include <cstdlib>
#include <memory>
#include <string>

#ifndef HEXGUN_PACKED_FONT
#include <fontconfig/fontconfig.h>
#endif

namespace hex::sdl {
namespace {

#ifdef HEXGUN_PACKED_FONT

// The browser build carries its font among its packed files; there is no fontconfig to ask.
std::filesystem::path fromInstalledFonts() {
    // The error_code overload keeps a file system failure from throwing its own exception type, so
    // callers see FontNotFound.
    std::error_code error;
    if (!std::filesystem::is_regular_file(HEXGUN_PACKED_FONT, error))
        throw FontNotFound("the font packed with this build (\"" HEXGUN_PACKED_FONT "\") is missing");
    return HEXGUN_PACKED_FONT;
}

#else

// 等 and 级 of the level label: a font that has them has the rest of the game's labels.
constexpr FcChar32 kProbeChars[] = {0x7B49, 0x7EA7};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::filesystem::path fromInstalledFonts() {
    if (!FcInit())
        throw FontNotFound(
            "cannot start fontconfig to look for the game's font; set HEXGUN_FONT to a .ttf/.ttc file");
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    FcLangSet* lang = FcLangSetCreate();
    FcLangSetAdd(lang, reinterpret_cast<const FcChar8*>("zh"));
    FcPatternAddLangSet(pattern.get(), FC_LANG, lang);
    // The pattern took its own copy of the language set, so this one is freed here.
    FcLangSetDestroy(lang);
    // Fontconfig needs both substitutions made before FcFontMatch, or the match is not reliable.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    // The order matters: match is tested before it is read, and chars is set whenever covers stays
    // true, so the loop below does not probe a null set.
    bool covers = match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch &&
                  FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &chars) == FcResultMatch;
    for (FcChar32 c : kProbeChars)
        covers = covers && FcCharSetHasChar(chars, c);
    if (!covers)
        throw FontNotFound(
            "no installed font covers the game's Chinese labels (looked for \"WenQuanYi Micro Hei\", "
            "language zh, through fontconfig); install fonts-wqy-microhei or set HEXGUN_FONT to a "
            ".ttf/.ttc file that has them");
    // The string belongs to match, so the returned path copies it before match is destroyed.
    return reinterpret_cast<const char*>(file);
}

#endif

} // namespace

std::filesystem::path locateGameFont() {
    if (const char* chosen = std::getenv("HEXGUN_FONT"); chosen && *chosen) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(chosen, error))
            throw FontNotFound(std::string("HEXGUN_FONT names \"") + chosen +
                               "\", which is not a readable font file");
        return chosen;
    }
    return fromInstalledFonts();
}

} // namespace hex::sdl
