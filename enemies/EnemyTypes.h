#pragma once
// The enemy behaviours scene files may name.
namespace hex {

class TypeRegistry;

void registerEnemyTypes(TypeRegistry& registry);

} // namespace hex
