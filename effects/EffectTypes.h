#pragma once
namespace hex {

class TypeRegistry;

// The hit feedback: flashes, damage numbers and the muzzle flash.
void registerEffectTypes(TypeRegistry& registry);

} // namespace hex
