#pragma once
// Draws a sprite at its object's transform (state only: the window backend draws it). With an
// Animator on the same object the frame comes from the animator's current state; otherwise
// `sprite` names a sheet (its first frame) or "sheet/frame" of the sprite manifest.
//
// `color` multiplies the picture; `flash` is laid over it, added onto its opaque pixels in the
// flash's colour at the flash's alpha (0: none, 1: the silhouette in that colour): a hit's
// white-out that fades without touching the picture's own tint.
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
    Color flash{1.0f, 1.0f, 1.0f, 0.0f};
};

} // namespace hex
