#pragma once
// The navigation component types scene files may name: NavAgent.
namespace hex {

class TypeRegistry;

void registerNavTypes(TypeRegistry& registry);

} // namespace hex
