#pragma once
// The media component types scene files may name: SpriteRenderer, Animator, LineRenderer,
// AudioSource, Camera.
namespace hex {

class TypeRegistry;

void registerMediaTypes(TypeRegistry& registry);

} // namespace hex
