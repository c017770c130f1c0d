#pragma once
// The pools and self-returning effects scene files may name: ObjPoolNew, ObjPool, CloseSelf.
namespace hex {

class TypeRegistry;

void registerFoundationTypes(TypeRegistry& registry);

} // namespace hex
