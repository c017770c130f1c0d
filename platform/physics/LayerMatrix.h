#pragma once
// The physics layers: up to kMaxLayers names and a symmetric matrix saying which layers touch.
// Every pair of layers collides until told otherwise. Pure bookkeeping; the world turns a layer
// into the category and mask bits of its colliders.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/physics/PhysicsTypes.h"

namespace hex {

class LayerMatrix {
public:
    LayerMatrix();

    // Throws std::out_of_range for a layer outside 0 .. kMaxLayers - 1, std::invalid_argument
    // for an empty name or a name another layer already has.
    void setName(int layer, std::string name);
    const std::string& name(int layer) const;

    // Throws std::invalid_argument naming the layer when no layer has that name.
    int indexOf(std::string_view name) const;
    LayerMask mask(std::initializer_list<std::string_view> names) const;

    void setCollide(int a, int b, bool collide);
    bool collides(int a, int b) const;
    // The layers that layer `layer` touches.
    LayerMask row(int layer) const;

    static void checkLayer(int layer, const char* where);

private:
    std::array<std::string, kMaxLayers> names_;
    std::array<LayerMask, kMaxLayers> rows_;
};

} // namespace hex
