#pragma once
// The witch's behaviours scene files may name.
namespace hex {

class TypeRegistry;

void registerPlayerTypes(TypeRegistry& registry);

} // namespace hex
