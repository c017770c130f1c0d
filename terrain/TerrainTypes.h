#pragma once
// The terrain behaviours scene files may name.
namespace hex {

class TypeRegistry;

void registerTerrainTypes(TypeRegistry& registry);

} // namespace hex
