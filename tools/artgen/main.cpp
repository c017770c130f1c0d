// artgen: turns the text pixel maps under tools/artgen/sprites/ into the game's PNG sprite sheets
// and their sprites.json manifest.
//
//   artgen PALETTE OUT_DIR SHEET.txt...
//
// Each sheet file becomes OUT_DIR/<file stem>.png; all of them are listed in OUT_DIR/sprites.json.
// Every file is checked before anything is written, and every faulty file is reported, so one run
// shows the designer all the mistakes; the exit status is then 1 and no output is touched.

#include "ArtError.h"
#include "Manifest.h"
#include "Palette.h"
#include "PngWriter.h"
#include "SheetParser.h"
#include "TextLines.h"

#include <filesystem>
#include <iostream>
#include <set>
#include <vector>

namespace {

std::vector<hex::art::Sheet> readSheets(const hex::art::Palette& palette, int count, char** paths, bool& ok) {
    std::vector<hex::art::Sheet> sheets;
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        const std::string path = paths[i];
        try {
            const std::string name = std::filesystem::path(path).stem().string();
            if (!names.insert(name).second)
                hex::art::failAt(path, 0, "another sheet file is also named \"" + name + "\"");
            sheets.push_back(hex::art::parseSheet(hex::art::readTextFile(path), path, name, palette));
        } catch (const hex::art::ArtError& error) {
            std::cerr << "artgen: " << error.what() << '\n';
            ok = false;
        }
    }
    return sheets;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: artgen PALETTE OUT_DIR SHEET.txt...\n";
        return 2;
    }
    try {
        const std::string palettePath = argv[1];
        const std::filesystem::path outDir = argv[2];
        const auto palette = hex::art::Palette::parse(hex::art::readTextFile(palettePath), palettePath);

        bool ok = true;
        const auto sheets = readSheets(palette, argc - 3, argv + 3, ok);
        if (!ok) return 1;

        std::error_code error;
        std::filesystem::create_directories(outDir, error);
        if (error) hex::art::failAt(outDir.string(), 0, "cannot create the directory: " + error.message());
        for (const auto& sheet : sheets)
            hex::art::writeSheetPng(sheet, (outDir / (sheet.name + ".png")).string());
        hex::art::writeManifest(hex::art::buildManifest(sheets), (outDir / "sprites.json").string());
    } catch (const hex::art::ArtError& error) {
        std::cerr << "artgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
