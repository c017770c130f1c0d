#include "enemies/SpiderAiPower.h"

#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

constexpr const char* kZoneTag = "Spider";
constexpr float kDownWeight = 0.0f; // the down vector is shown, never pushed
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

bool isZone(const Collider2D& other) {
    return other.isTrigger && other.gameObject().compareTag(kZoneTag);
}

} // namespace

const ComponentType& SpiderAiPower::type() {
    static const DescribedType d = Describe<SpiderAiPower>("SpiderAiPower")
                                       .field("onWall", &SpiderAiPower::onWall)
                                       .field("upSpider", &SpiderAiPower::upSpider)
                                       .field("downSpider", &SpiderAiPower::downSpider)
                                       .field("v1", &SpiderAiPower::v1)
                                       .field("v2", &SpiderAiPower::v2)
                                       .field("v3", &SpiderAiPower::v3)
                                       .field("power", &SpiderAiPower::power)
                                       .done();
    return d.type;
}

void SpiderAiPower::Awake() {
    body_ = GetComponent<Rigidbody2D>();
    requirePart(*this, body_ != nullptr, "a Rigidbody2D on the same object (the push is a force)");
}

void SpiderAiPower::OnDisable() {
    // A deactivated object hears no trigger end: without this a pooled enemy would come back
    // pushed up from wherever it was when it went back to its pool.
    upSpider = false;
}

void SpiderAiPower::Update() {
    v1 = downSpider ? kDown : glm::vec3(0.0f);
    v2 = upSpider ? kUp : glm::vec3(0.0f);
    v3 = v1 * kDownWeight + v2 * power;
    body_->AddForce({v3.x, v3.y});
}

void SpiderAiPower::OnTriggerStay2D(Collider2D& other) {
    if (isZone(other)) upSpider = true;
}

void SpiderAiPower::OnTriggerExit2D(Collider2D& other) {
    if (isZone(other)) upSpider = false;
}

} // namespace hex
