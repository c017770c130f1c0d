#pragma once
// Load-time checks of the pickups, boxes and box placer that no single field can make: a pickup
// with no card, a box whose kind has no item (or, cursed, no warning, centre or pool), a box
// count above its point list or without its box template.
namespace hex {

class TypeRegistry;

void addProgressionSceneRules(TypeRegistry& registry);

} // namespace hex
