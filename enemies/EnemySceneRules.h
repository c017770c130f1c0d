#pragma once
// Load-time rules about where enemies live. An enemy returns itself to the pool its kind names
// (EnemyKindPools.h) unless its template sets `pool`; so
// - an Enemy whose `kind` is outside 0 to 11 must set `pool` (no kind names a pool for it);
// - an ObjPoolNew whose template's root is such an enemy must be the object its kind names,
//   or its copies would go back to another pool than the one that handed them out.
namespace hex {

class TypeRegistry;

void addEnemySceneRules(TypeRegistry& registry);

} // namespace hex
