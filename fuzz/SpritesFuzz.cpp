// Fuzz target: sprite sheet sources, as artgen reads them with the shipped palette, then the
// manifest made from the sheet as the game reads it (its animation sets). An ArtError naming the
// sheet file is the parser doing its job; the manifest of a sheet artgen accepted must load; a
// crash or a sanitizer report is a fault.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ArtError.h"
#include "Manifest.h"
#include "Palette.h"
#include "SheetParser.h"
#include "TextLines.h"
#include "fuzz/FuzzFolder.h"
#include "platform/media/AnimationLibrary.h"
#include "platform/serial/SceneError.h"

namespace {

constexpr const char* kSheetFile = "input.txt";

const hex::art::Palette& palette() {
    static const std::string path = std::string(HEXGUN_SOURCE_DIR) + "/tools/artgen/palette.txt";
    static const hex::art::Palette shipped = hex::art::Palette::parse(hex::art::readTextFile(path), path);
    return shipped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hex::art::Sheet sheet;
    try {
        sheet = hex::art::parseSheet(hex::fuzz::bytesOf(data, size), kSheetFile, "input", palette());
    } catch (const hex::art::ArtError& e) {
        if (std::string(e.what()).rfind(kSheetFile, 0) != 0) {
            std::fprintf(stderr, "sheet error names no file: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    try {
        hex::AnimationLibrary::fromManifest(hex::art::buildManifest({sheet}), "sprites.json");
    } catch (const hex::SceneError& e) {
        std::fprintf(stderr, "the game refuses a manifest artgen made: %s\n", e.what());
        std::abort();
    }
    return 0;
}
