#pragma once
// The progression behaviours scene files may name.
namespace hex {

class TypeRegistry;

void registerProgressionTypes(TypeRegistry& registry);

} // namespace hex
