#pragma once
// The run-flow behaviours scene files may name.
namespace hex {

class TypeRegistry;

void registerRunflowTypes(TypeRegistry& registry);

} // namespace hex
