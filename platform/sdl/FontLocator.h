#pragma once
// Finds the font file the game's labels are drawn with. The labels are Chinese ("等级"), so the
// font must cover CJK: the environment setting HEXGUN_FONT names a file outright; otherwise
// fontconfig picks "WenQuanYi Micro Hei" for language zh (Debian: fonts-wqy-microhei), and the
// match is accepted only if it really covers the game's Chinese (fontconfig happily answers with
// a Latin-only fallback). The browser build has no fontconfig: it reads the font packed with it.
#include <filesystem>
#include <stdexcept>

namespace hex::sdl {

class FontNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws FontNotFound saying what was tried and how to fix it: HEXGUN_FONT set to a missing
// file, or no installed font covering the labels.
std::filesystem::path locateGameFont();

} // namespace hex::sdl
