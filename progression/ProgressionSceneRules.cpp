/*
 * Checks the authored values of pickups, boxes and box placers while a scene loads, and reports
 * the field at fault. Each check reads fields by their described names, so renaming a field in a
 * behaviour's description means renaming it here.
 */
#include "progression/ProgressionSceneRules.h"

#include <array>
#include <string>

#include "platform/serial/SceneRules.h"
#include "platform/serial/TypeRegistry.h"
#include "progression/BoxCreator.h"
#include "progression/BuffObj.h"
#include "progression/ObjBox.h"

namespace hex {
namespace {

void checkPickup(const SceneComponentView& pickup) {
    if (pickup.value("mList").empty())
        pickup.fail("mList",
                    "holds no card: a pickup offers one card drawn from its list, so it needs one at least");
}

// In order of kind: the entry at kind - 1 must be the template that ObjBox::item returns for that
// kind.
constexpr std::array<const char*, 4> kItemFields{"objbuff", "objbuff2", "objbuff3", "objbuff4"};
// The same three parts that ObjBox::Awake requires of a cursed box.
constexpr std::array<const char*, 3> kCurseFields{"wenzi", "zuzhou", "zuzhouPool"};

void checkBox(const SceneComponentView& box) {
    const int kind = box.value("kind").get<int>();
    // Must come before the lookup below: kinds 1 to 4 become indexes 0 to 3, while kind 0 would
    // wrap round to a huge one.
    if (kind < 1 || kind > 4)
        box.fail("kind", std::to_string(kind) +
                             " is not a kind 1 to 4: the box would take the money and give nothing");
    const char* item = kItemFields[static_cast<std::size_t>(kind - 1)];
    if (box.value(item).is_null())
        box.fail(item, "is not set, but the box is of kind " + std::to_string(kind) +
                           ", whose item it names: the box would take the money and give nothing");
    if (kind != ObjBox::kCursedKind) return;
    for (const char* part : kCurseFields)
        if (box.value(part).is_null())
            box.fail(part, "is not set, but a box of kind 4 is cursed and needs it");
}

// The names of the three placer fields that belong to one box size: how many, which template, and
// the list of points.
struct BoxSize {
    const char* count;
    const char* box;
    const char* points;
};
constexpr std::array<BoxSize, 3> kSizes{
    {{"CountS", "boxS", "PointS"}, {"CountM", "boxM", "PointM"}, {"CountL", "boxL", "PointL"}}};

void checkPlacer(const SceneComponentView& placer) {
    for (const BoxSize& size : kSizes) {
        const int count = placer.value(size.count).get<int>();
        const std::size_t points = placer.value(size.points).size();
        // Tested before the cast below, where -1 would turn into a huge number and be reported as
        // too many boxes.
        if (count < 0) placer.fail(size.count, "expected 0 or more boxes, got " + std::to_string(count));
        // Five boxes on three points are refused; three on three pass.
        if (static_cast<std::size_t>(count) > points)
            placer.fail(size.count, std::to_string(count) + " boxes but " + size.points + " holds only " +
                                        std::to_string(points) + " points, and no point takes two boxes");
        // A size with a count of 0 may leave its template unset.
        if (count > 0 && placer.value(size.box).is_null())
            placer.fail(size.box,
                        std::string("is not set, but ") + size.count + " places " + std::to_string(count));
    }
}

} // namespace

void addProgressionSceneRules(TypeRegistry& registry) {
    registry.addRule(BuffObj::type(), checkPickup);
    registry.addRule(ObjBox::type(), checkBox);
    registry.addRule(BoxCreator::type(), checkPlacer);
}

} // namespace hex
