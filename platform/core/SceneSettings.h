#pragma once
// Settings a scene file carries: clocks, gravity, named physics layers with their collision
// matrix, and the tags objects may carry.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace hex {

struct SceneSettings {
    static constexpr int kMaxLayers = 16;

    float physicsStep = 0.02f;
    float maxFrame = 1.0f / 3.0f;
    glm::vec2 gravity{0.0f, -9.81f};
    std::vector<std::string> layers{"Default"};
    std::vector<std::pair<std::string, std::string>> ignore; // layer pairs that never collide
    std::vector<std::string> tags{"Untagged"};

    std::optional<int> layerIndex(std::string_view name) const {
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i] == name) return static_cast<int>(i);
        return std::nullopt;
    }
    bool hasTag(std::string_view tag) const {
        for (const std::string& t : tags)
            if (t == tag) return true;
        return false;
    }
};

} // namespace hex
