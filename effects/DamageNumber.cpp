#include "effects/DamageNumber.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "foundation/ObjPoolNew.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "player/RequiredParts.h"

namespace hex {
namespace {

constexpr std::array<const char*, 10> kDigitFrames{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

} // namespace

const ComponentType& DamageNumber::type() {
    static const DescribedType d =
        Describe<DamageNumber>("DamageNumber")
            .field("sheet", &DamageNumber::sheet)
            .fieldsOf(FieldTable{{checkedField<DamageNumber>(
                "seconds", &DamageNumber::seconds, [](float s) { return s > 0.0f; },
                "expected a number of seconds above 0")}})
            .field("rise", &DamageNumber::rise)
            .field("spacing", &DamageNumber::spacing)
            .field("color", &DamageNumber::color)
            .field("criticalColor", &DamageNumber::criticalColor)
            .field("criticalScale", &DamageNumber::criticalScale)
            .fieldsOf(FieldTable{{readOnlyField<DamageNumber, std::string>(
                "shown", [](const DamageNumber& n) { return n.shown(); })}})
            .done();
    return d.type;
}

void DamageNumber::Awake() {
    for (Transform* child : transform().children())
        if (auto* digit = child->gameObject().GetComponent<SpriteRenderer>()) digits_.emplace_back(digit);
    requirePart(*this, !digits_.empty(), "a SpriteRenderer on at least one child (its digits)");
    requirePart(*this, seconds > 0.0f, "a `seconds` above 0");
    // Room for the longest row and its sprite names, once: showing a number then allocates nothing.
    shown_.reserve(digits_.size());
    for (const Ref<SpriteRenderer>& digit : digits_)
        digit->sprite.reserve(sheet.size() + 2);
}

void DamageNumber::Show(float amount, bool critical) {
    const int room = static_cast<int>(digits_.size());
    long whole = std::max(1L, std::lround(amount));
    int count = 1;
    long cap = 10; // 10^count
    while (whole >= cap && count < room) {
        ++count;
        cap *= 10;
    }
    if (whole >= cap) whole = cap - 1; // longer than the row: all nines
    shown_.clear();
    for (long place = cap / 10; place >= 1; place /= 10)
        shown_.push_back(static_cast<char>('0' + (whole / place) % 10));

    tint_ = critical ? criticalColor : color;
    const float scale = critical ? criticalScale : 1.0f;
    transform().setLocalScale({scale, scale, 1.0f});
    const float middle = static_cast<float>(count - 1) * 0.5f;
    for (std::size_t i = 0; i < digits_.size(); ++i) {
        SpriteRenderer& digit = *digits_[i];
        const bool used = i < shown_.size();
        digit.gameObject().SetActive(used);
        if (!used) continue;
        digit.sprite.assign(sheet).append("/").append(
            kDigitFrames[static_cast<std::size_t>(shown_[i] - '0')]);
        digit.transform().setLocalPosition({(static_cast<float>(i) - middle) * spacing, 0.0f, 0.0f});
    }
    fadedTo_ = -1.0f; // a new tint: paint every digit
    fade(1.0f);
    startY_ = transform().position().y;
    StopAllCoroutines();
    StartCoroutine(Float());
}

void DamageNumber::fade(float alpha) {
    // Only this number tints its digits: the first half of the rise, at full strength, leaves
    // them as Show painted them, without a visit to each digit every frame.
    if (alpha == fadedTo_) return;
    fadedTo_ = alpha;
    for (const Ref<SpriteRenderer>& digit : digits_) {
        Color c = tint_;
        c.a *= alpha;
        digit->color = c;
    }
}

Routine DamageNumber::Float() {
    for (float t = 0.0f; t < seconds; t += deltaTime()) {
        const float u = t / seconds;
        const glm::vec3 p = transform().position();
        // Quick off the mark, easing to a stop; visible at full strength for the first half.
        transform().setPosition({p.x, startY_ + rise * (1.0f - (1.0f - u) * (1.0f - u)), p.z});
        fade(u < 0.5f ? 1.0f : 2.0f * (1.0f - u));
        co_await nextFrame();
    }
    shown_.clear();
    ObjPoolNew* home = ObjPoolNew::makerOf(gameObject());
    if (!home)
        throw std::logic_error(gameObject().path() + ": DamageNumber: belongs to no pool to go back to");
    home->ReturnObject(gameObject());
}

} // namespace hex
