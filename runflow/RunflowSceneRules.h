#pragma once
// Load-time rules of the run flow that one field's own check cannot make: the difficulty
// clock's `cd` must be above 0 also when the scene leaves it out (the constructor's 0 would
// raise the level every frame).
namespace hex {

class TypeRegistry;

void addRunflowSceneRules(TypeRegistry& registry);

} // namespace hex
