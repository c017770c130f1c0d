#pragma once
// The boss behaviours scene files may name.
namespace hex {

class TypeRegistry;

void registerBossTypes(TypeRegistry& registry);

} // namespace hex
