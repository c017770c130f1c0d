#pragma once
// Draws a sprite at its object's transform (state only: the window backend draws it). With an
// Animator on the same object the frame comes from the animator's current state; otherwise
// `sprite` names a sheet (its first frame) or "sheet/frame" of the sprite manifest.
#include <string>

#include "platform/core/Component.h"
#include "platform/serial/Codecs.h"

namespace hex {

class SpriteRenderer : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    std::string sprite;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0; // higher draws later, on top
    Color color;
};

} // namespace hex
