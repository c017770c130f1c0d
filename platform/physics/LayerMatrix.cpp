/*
 * Stores a name and one row of bits per physics layer. Methods that take a layer number run it
 * through checkLayer before indexing, and lookups by name scan the names in order. setCollide, the
 * one writer of the rows after construction, changes both sides of a pair, so a question about
 * that pair needs one row.
 */
#include "platform/physics/LayerMatrix.h"

#include <stdexcept>

namespace hex {

LayerMatrix::LayerMatrix() {
    rows_.fill(kAllLayers);
}

void LayerMatrix::checkLayer(int layer, const char* where) {
    if (layer < 0 || layer >= kMaxLayers)
        throw std::out_of_range(std::string(where) + ": layer " + std::to_string(layer) + " is outside 0.." +
                                std::to_string(kMaxLayers - 1));
}

void LayerMatrix::setName(int layer, std::string name) {
    checkLayer(layer, "LayerMatrix::setName");
    if (name.empty())
        throw std::invalid_argument("LayerMatrix::setName: layer " + std::to_string(layer) +
                                    " given an empty name");
    // Skipping the layer itself lets it be given its own name again. Every check precedes the
    // assignment, so a rejected name leaves the old one in place.
    for (int i = 0; i < kMaxLayers; ++i)
        if (i != layer && names_[i] == name)
            throw std::invalid_argument("LayerMatrix::setName: name \"" + name + "\" for layer " +
                                        std::to_string(layer) + " is already layer " + std::to_string(i));
    names_[layer] = std::move(name);
}

const std::string& LayerMatrix::name(int layer) const {
    checkLayer(layer, "LayerMatrix::name");
    return names_[layer];
}

int LayerMatrix::indexOf(std::string_view name) const {
    // Unnamed layers are passed over, so an empty name throws instead of finding the first of
    // them.
    for (int i = 0; i < kMaxLayers; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    throw std::invalid_argument("no physics layer is named \"" + std::string(name) + "\"");
}

LayerMask LayerMatrix::mask(std::initializer_list<std::string_view> names) const {
    LayerMask bits = 0;
    for (std::string_view n : names)
        bits |= layerBit(indexOf(n));
    return bits;
}

void LayerMatrix::setCollide(int a, int b, bool collide) {
    checkLayer(a, "LayerMatrix::setCollide");
    checkLayer(b, "LayerMatrix::setCollide");
    if (collide) {
        rows_[a] |= layerBit(b);
        rows_[b] |= layerBit(a);
    } else {
        // For layers 2 and 5 this clears 5 in row 2 and 2 in row 5.
        rows_[a] &= static_cast<LayerMask>(~layerBit(b));
        rows_[b] &= static_cast<LayerMask>(~layerBit(a));
    }
}

bool LayerMatrix::collides(int a, int b) const {
    checkLayer(a, "LayerMatrix::collides");
    checkLayer(b, "LayerMatrix::collides");
    return (rows_[a] & layerBit(b)) != 0;
}

LayerMask LayerMatrix::row(int layer) const {
    checkLayer(layer, "LayerMatrix::row");
    return rows_[layer];
}

} // namespace hex
