#pragma once

#include "Sound.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hex::sfx {

// A fault in a recipe file. The message names the file, the sound and the field, ready to print:
//   sounds.json: sound "shot": field "layers[0].envelope.attack": must be a number of at least 0
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a recipe file: a JSON object of sound name to recipe (the fields are described in
// tools/sfxgen/README.md). Sounds come back in file order. Unknown fields are errors, so a typo
// never falls back to a default unnoticed. `fileName` is used in messages only.
std::vector<SoundRecipe> readRecipes(std::string_view json, const std::string& fileName);

// Reads the recipe file at `path` with readRecipes; a file that cannot be opened is a RecipeError too.
std::vector<SoundRecipe> readRecipeFile(const std::string& path);

} // namespace hex::sfx
