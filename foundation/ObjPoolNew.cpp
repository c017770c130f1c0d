#include "foundation/ObjPoolNew.h"

#include "foundation/Required.h"
#include "platform/core/Scene.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"

namespace hex {

namespace {

// Every copy is made before the first frame: far beyond any crowd the game shows, a pool size
// only fills memory.
constexpr int kMostPreparedCopies = 100000;

bool amountFits(int amount) {
    return amount >= 0 && amount <= kMostPreparedCopies;
}

bool chunkFits(int amount) {
    return amount >= 1 && amount <= kMostPreparedCopies;
}

} // namespace

const ComponentType& ObjPoolNew::type() {
    static const DescribedType d =
        Describe<ObjPoolNew>("ObjPoolNew")
            .field("objectToPool", &ObjPoolNew::objectToPool)
            .field("thePool", &ObjPoolNew::thePool)
            .fieldsOf(FieldTable{
                {checkedField<ObjPoolNew>("startAmount", &ObjPoolNew::startAmount, amountFits,
                                          "expected 0 to " + std::to_string(kMostPreparedCopies)),
                 checkedField<ObjPoolNew>("growBy", &ObjPoolNew::growBy, chunkFits,
                                          "expected 1 to " + std::to_string(kMostPreparedCopies)),
                 checkedField<ObjPoolNew>("keepIdle", &ObjPoolNew::keepIdle, amountFits,
                                          "expected 0 to " + std::to_string(kMostPreparedCopies))}})
            .done();
    return d.type;
}

void ObjPoolNew::Start() {
    prepare(startAmount);
}

void ObjPoolNew::prepare(int count) {
    // Room for every copy there will be and a chunk more (for objects the scene placed that come
    // back to this pool), taken now: handing one back in play does not allocate.
    thePool.reserve(transform().children().size() + static_cast<std::size_t>(count) +
                    static_cast<std::size_t>(growBy));
    for (int i = 0; i < count; ++i) {
        GameObject& copy = makeCopy();
        thePool.emplace_back(&copy);
        copy.SetActive(false);
    }
}

GameObject* ObjPoolNew::SpawnObject(glm::vec3 positon, glm::quat rotation) {
    GameObject* object = nullptr;
    // Nothing the pool made is meant to be destroyed, but a handle to one that was is skipped
    // rather than handed out.
    while (!object && !thePool.empty()) {
        object = thePool.front().get();
        thePool.erase(thePool.begin());
    }
    const bool dry = !object;
    if (dry) object = &makeCopy();
    object->SetActive(true);
    object->transform().setPosition(positon);
    object->transform().setRotation(rotation);
    if (dry)
        prepare(growBy - 1);
    else if (thePool.size() < static_cast<std::size_t>(keepIdle))
        prepare(growBy);
    return object;
}

ObjPoolNew* ObjPoolNew::makerOf(const GameObject& copy) {
    const Transform* parent = copy.transform().parent();
    return parent ? parent->gameObject().GetComponentInParent<ObjPoolNew>() : nullptr;
}

void ObjPoolNew::ReturnObject(GameObject& objectToReturn) {
    thePool.emplace_back(&objectToReturn);
    objectToReturn.SetActive(false);
}

GameObject& ObjPoolNew::makeCopy() {
    // Made at the template's own place and only then moved under the pool with its world pose
    // kept, so the copy's first activation sees where the template puts it.
    GameObject& copy = scene().instantiate(required(objectToPool, *this, "objectToPool"));
    Transform& t = copy.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    t.setParent(&transform());
    t.setPositionAndRotation(position, rotation);
    return copy;
}

} // namespace hex
