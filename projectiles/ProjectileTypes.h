#pragma once
// The projectile behaviours scene files may name.
namespace hex {

class TypeRegistry;

void registerProjectileTypes(TypeRegistry& registry);

} // namespace hex
