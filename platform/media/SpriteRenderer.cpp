/*
 * Ties the sprite's scene field names to its members; there is no behaviour here, only state for
 * the backend to draw.
 */
#include "platform/media/SpriteRenderer.h"

#include "platform/serial/Describe.h"

namespace hex {

const ComponentType& SpriteRenderer::type() {
    // Built once, on the first call; later calls return the same object, so its address can
    // identify the type.
    static const DescribedType d = Describe<SpriteRenderer>("SpriteRenderer")
                                       .field("sprite", &SpriteRenderer::sprite)
                                       .field("flipX", &SpriteRenderer::flipX)
                                       .field("flipY", &SpriteRenderer::flipY)
                                       .field("sortingOrder", &SpriteRenderer::sortingOrder)
                                       .field("color", &SpriteRenderer::color)
                                       .field("flash", &SpriteRenderer::flash)
                                       .done();
    return d.type;
}

} // namespace hex
