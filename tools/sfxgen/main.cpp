// sfxgen: synthesises the game's sound effects from the recipes in tools/sfxgen/sounds.json.
//
//   sfxgen RECIPES.json OUT_DIR
//
// Writes OUT_DIR/<sound name>.wav (16-bit mono, 22050 Hz) for every sound. The whole recipe file
// is checked before anything is written; the first fault is reported and the exit status is 1.

#include "RecipeReader.h"
#include "Sound.h"
#include "WavWriter.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sfxgen RECIPES.json OUT_DIR\n";
        return 2;
    }
    try {
        const std::string recipePath = argv[1];
        const std::filesystem::path outDir = argv[2];
        const auto recipes = hex::sfx::readRecipeFile(recipePath);

        std::vector<std::vector<std::int16_t>> sounds;
        for (const auto& recipe : recipes) {
            sounds.push_back(hex::sfx::renderSound(recipe, hex::sfx::kSampleRate));
            const bool silent = std::all_of(sounds.back().begin(), sounds.back().end(),
                                            [](std::int16_t sample) { return sample == 0; });
            if (silent)
                throw std::runtime_error(recipePath + ": sound \"" + recipe.name +
                                         "\": renders only silence (check its envelopes' sustain levels)");
        }

        std::filesystem::create_directories(outDir);
        for (std::size_t i = 0; i < recipes.size(); ++i)
            hex::sfx::writeWav((outDir / (recipes[i].name + ".wav")).string(), sounds[i],
                               hex::sfx::kSampleRate);
    } catch (const std::exception& error) {
        std::cerr << "sfxgen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
