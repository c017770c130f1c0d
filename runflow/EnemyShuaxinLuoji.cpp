/*
 * Feeds enemies into the run from two sets of points around the witch. Awake validates the scene's
 * references; Start finds the witch, fills pointEnemy and shuaguaiPoint from the children of their
 * parents and then starts the two repeating calls. Jiance shrinks pointEnemy as points fire, while
 * Shuaguai picks fresh candidates from shuaguaiPoint for each wave and leaves that list as it is.
 * Both measure from player and draw from pool. The numbered scene fields are generated from the
 * arrays.
 */
#include "runflow/EnemyShuaxinLuoji.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/serial/Describe.h"

namespace hex {
namespace {

constexpr float kSpawnRange = 60.0f;  // a point closer than this to the witch is in range
// Using kSpawnRange as the inner edge keeps the two kinds of spawn apart: Jiance takes distances
// below 60, Shuaguai those above 60 and below 80.
constexpr float kRingOuter = 80.0f;   // wave points lie between kSpawnRange and this
constexpr float kFirstCheck = 1.0f;   // seconds to the first proximity check
constexpr float kCheckPeriod = 3.0f;  // seconds between proximity checks
constexpr float kFirstWave = 60.0f;   // seconds to the first ring wave
constexpr float kWavePeriod = 10.0f;  // seconds between ring waves
constexpr float kWaveGrowth = 200.0f; // seconds per extra attempt of a ring wave
constexpr int kFirstWaveAttempts = 4; // attempts of a ring wave before the first growth
constexpr int kWaveDraws = 11;        // a draw of 0 .. 10 ...
constexpr int kWaveMissDraw = 10;     // ... of which only 10 spawns nothing

// "p01" for index 0.
std::string numbered(const char* stem, std::size_t index) {
    const std::size_t number = index + 1;
    return stem + std::string(number < 10 ? "0" : "") + std::to_string(number);
}

// One field per element of an array member, named by group number.
template <class M>
void addNumbered(FieldTable& table, const char* stem,
                 std::array<M, EnemyShuaxinLuoji::kGroupFields> EnemyShuaxinLuoji::*member) {
    for (std::size_t i = 0; i < EnemyShuaxinLuoji::kGroupFields; ++i) {
        FieldDesc desc;
        desc.name = numbered(stem, i);
        desc.kind = FieldCodec<M>::kind;
        // member and i are captured by value because the lambdas stay in the table after this loop
        // has ended.
        desc.read = [member, i](Component& c, const nlohmann::json& v, FieldContext& ctx) {
            FieldCodec<M>::read(v, (static_cast<EnemyShuaxinLuoji&>(c).*member)[i], ctx);
        };
        desc.write = [member, i](const Component& c) {
            return FieldCodec<M>::write((static_cast<const EnemyShuaxinLuoji&>(c).*member)[i]);
        };
        table.fields.push_back(std::move(desc));
    }
}

FieldTable numberedFields() {
    FieldTable table;
    addNumbered(table, "p", &EnemyShuaxinLuoji::p);
    addNumbered(table, "pointEnemy", &EnemyShuaxinLuoji::pointEnemy);
    addNumbered(table, "pool", &EnemyShuaxinLuoji::pool);
    return table;
}

float distanceBetween(const GameObject& a, const GameObject& b) {
    return glm::distance(a.transform().position(), b.transform().position());
}

void spawnAt(ObjPoolNew& from, const GameObject& point) {
    from.SpawnObject(point.transform().position(), point.transform().rotation());
}

} // namespace

const ComponentType& EnemyShuaxinLuoji::type() {
    static const DescribedType d = Describe<EnemyShuaxinLuoji>("EnemyShuaxinLuoji")
                                       .fieldsOf(numberedFields())
                                       .field("player", &EnemyShuaxinLuoji::player)
                                       .field("shuaguaiPoint", &EnemyShuaxinLuoji::shuaguaiPoint)
                                       .field("shuaguaiP", &EnemyShuaxinLuoji::shuaguaiP)
                                       .field("t", &EnemyShuaxinLuoji::t)
                                       .op("Jiance", &EnemyShuaxinLuoji::Jiance)
                                       .op("Shuaguai", &EnemyShuaxinLuoji::Shuaguai)
                                       .done();
    return d.type;
}

void EnemyShuaxinLuoji::Awake() {
    const std::string where = gameObject().path() + ": EnemyShuaxinLuoji.";
    for (std::size_t group = 0; group < kGroups; ++group) {
        // Group 11 lies outside kGroups, so its fields may stay empty without an error here.
        required(p[group], *this, numbered("p", group).c_str());
        required(pool[group], *this, numbered("pool", group).c_str());
        const std::vector<ObjectRef>& points = pointEnemy[group];
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!points[i])
                throw std::logic_error(where + numbered("pointEnemy", group) + "[" + std::to_string(i) +
                                       "] is not set (or its object is gone)");
    }
    checkWavePoints();
}

// The wave points are copied from the parent's children by index: a list of another length would
// write past its end or leave entries that the ring wave then measures from nothing.
const std::vector<Transform*>& EnemyShuaxinLuoji::checkWavePoints() const {
    const std::vector<Transform*>& children = required(shuaguaiP, *this, "shuaguaiP").transform().children();
    if (shuaguaiPoint.size() != children.size())
        throw std::logic_error(gameObject().path() + ": EnemyShuaxinLuoji.shuaguaiPoint: has " +
                               std::to_string(shuaguaiPoint.size()) + " entries but shuaguaiP (" +
                               shuaguaiP->path() + ") has " + std::to_string(children.size()) +
                               " children; give it one entry per wave point");
    return children;
}

void EnemyShuaxinLuoji::Start() {
    GameObject* witch = Find("Player");
    if (!witch)
        throw std::logic_error(
            gameObject().path() +
            ": EnemyShuaxinLuoji.player: needs an active object \"Player\" to measure from "
            "(there is no such object)");
    player = ObjectRef(witch);
    // The children go behind any points the scene already listed, so the listed ones are checked
    // first.
    for (std::size_t group = 0; group < kGroups; ++group)
        for (const Transform* child :
             required(p[group], *this, numbered("p", group).c_str()).transform().children())
            pointEnemy[group].emplace_back(&child->gameObject());
    // Counted again because children may have come or gone since Awake, and the loop below writes
    // into shuaguaiPoint by index.
    const std::vector<Transform*>& waves = checkWavePoints();
    for (std::size_t i = 0; i < waves.size(); ++i)
        shuaguaiPoint[i] = ObjectRef(&waves[i]->gameObject());
    candidates_.reserve(shuaguaiPoint.size());
    // Started only once both point lists are filled; the strings are the names given to op in
    // type().
    InvokeRepeating("Jiance", kFirstCheck, kCheckPeriod);
    InvokeRepeating("Shuaguai", kFirstWave, kWavePeriod);
    t = time();
}

void EnemyShuaxinLuoji::Jiance() {
    const GameObject& witch = required(player, *this, "player");
    for (std::size_t group = 0; group < kGroups; ++group) {
        ObjPoolNew& from = required(pool[group], *this, numbered("pool", group).c_str());
        // The predicate does the spawning as well as the choosing. erase_if calls it once for each
        // element, so an entry in range spawns one enemy and leaves the list in the same pass.
        std::erase_if(pointEnemy[group], [&](const ObjectRef& point) {
            // A point destroyed since the start can never spawn: it leaves the list.
            if (!point) return true;
            // A point at exactly 60 units stays listed for a later check.
            if (distanceBetween(*point.get(), witch) >= kSpawnRange) return false;
            spawnAt(from, *point.get());
            return true;
        });
    }
}

void EnemyShuaxinLuoji::Shuaguai() {
    const GameObject& witch = required(player, *this, "player");
    std::vector<const GameObject*>& candidates = candidates_;
    // The raw pointers are meant for this call only; clearing drops those of the last wave but
    // keeps the reserved room.
    candidates.clear();
    for (const ObjectRef& point : shuaguaiPoint) {
        if (!point) continue;
        const float distance = distanceBetween(*point.get(), witch);
        if (distance > kSpawnRange && distance < kRingOuter) candidates.push_back(point.get());
    }
    // The cast drops the fraction before the addition: 450 seconds after t, 450 / 200 = 2.25
    // becomes 2, so a is 6.
    const int a = static_cast<int>((time() - t) / kWaveGrowth) + kFirstWaveAttempts;
    const int count = static_cast<int>(candidates.size());
    // n never exceeds the number of candidates, so the list can't run empty inside the loop. With
    // a at 4, four candidates give 4 attempts, three give 2, one gives 0, and none gives -1, which
    // also skips the loop.
    const int n = a <= count ? a : count - 1;
    ObjPoolNew& from = required(pool[0], *this, "pool01");
    for (int attempt = 0; attempt < n; ++attempt) {
        const int pick = random().range(0, static_cast<int>(candidates.size()));
        // This draw comes after the pick, so a miss still costs the attempt and its candidate.
        if (random().range(0, kWaveDraws) != kWaveMissDraw)
            spawnAt(from, *candidates[static_cast<std::size_t>(pick)]);
        // Dropping the pick keeps an entry from being used twice in one wave; the next draw then
        // ranges over the shorter list.
        candidates.erase(candidates.begin() + pick);
    }
}

} // namespace hex
