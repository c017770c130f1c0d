#pragma once
// The animation sets a scene's Animators name in `controller`: one per sprite sheet that has
// animation states, read from the sprite manifest (sprites.json, written by tools/artgen):
//
//   { "sheets": { "witch": { ...,
//       "animations": { "Run": { "frames": [2, 3, 4, 5], "fps": 10, "loop": true }, ... },
//       "controller": { "default": "Idle",
//                       "rules": [ { "flag": "Jump", "state": "Jump" }, { "flag": "Run", "state": "Run" } ] }
//                       } } }
//
// "controller" is optional for a sheet with a single state (that state is the default). A sheet
// with several states and no default can be loaded, but an Animator naming it is a scene error.
// Sheets without animation states (tiles, widgets) make no set.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/SceneSystem.h"
#include "platform/media/AnimationSet.h"

namespace hex {

class AnimationLibrary : public SceneSystem {
public:
    // A second set under a taken name is a programming error: std::logic_error.
    void add(AnimationSet set);
    // Sets keep their address for the library's lifetime.
    const AnimationSet* find(std::string_view name) const;

    // Throw SceneError naming the file and the place inside it ("sheets.witch.animations.Run.fps").
    static std::unique_ptr<AnimationLibrary> fromManifest(const nlohmann::json& manifest,
                                                          const std::string& fileName);
    static std::unique_ptr<AnimationLibrary> loadManifest(const std::filesystem::path& file);
    // Stands in for a manifest the run could not find (and said so): it holds no sets, and
    // Animators naming one keep their flags and show nothing rather than stopping the game.
    static std::unique_ptr<AnimationLibrary> withoutArt();
    bool artMissing() const { return artMissing_; }

private:
    std::map<std::string, AnimationSet, std::less<>> sets_;
    bool artMissing_ = false;
};

} // namespace hex
