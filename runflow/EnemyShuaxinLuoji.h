#pragma once
// The wave spawner, one in the scene. Two repeating calls bring enemies in for the whole run:
//   "Jiance"   (first after 1 s, then every 3 s): each remaining spawn point of the ten groups
//              that lies closer than 60 units to the witch spawns one enemy from its group's pool
//              and is used up, so every point fires at most once a run;
//   "Shuaguai" (first after 60 s, then every 10 s): a ring wave at the wave points between 60
//              and 80 units from the witch (both strict), four attempts in the first 200 s after
//              the spawner's first frame and one more every 200 s after that; each attempt picks
//              a candidate at random, spawns from `pool01` with chance 10/11 and drops the
//              candidate. With fewer candidates than attempts it makes one attempt fewer than
//              there are candidates. Wave points are never used up.
// Both calls run on game time, so they stand still at time scale 0. The spawner hands a spawned
// enemy nothing but its place and keeps no reference to it.
//
// Scene fields are numbered by group as the scene names them ("p01" .. "p11", "pointEnemy01" ..,
// "pool01" ..); index 0 of each array below is group 01. Group 11 is carried but read by
// nothing. Needs `p01`..`p10`, `pool01`..`pool10` and `shuaguaiP` set, and exactly as many
// entries in `shuaguaiPoint` as `shuaguaiP` has children: std::logic_error naming the field at
// creation otherwise (the loader adds the file). An object named "Player" before the first frame.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class ObjPoolNew;

class EnemyShuaxinLuoji : public Behaviour {
public:
    static const ComponentType& type();

    static constexpr std::size_t kGroupFields = 11; // groups 01 .. 11 in the scene
    static constexpr std::size_t kGroups = 10;      // the groups that spawn: 01 .. 10

    // Scene fields.
    std::array<ObjectRef, kGroupFields> p; // group parents: their children are the points
    std::array<std::vector<ObjectRef>, kGroupFields> pointEnemy; // remaining points, in check order
    std::array<Ref<ObjPoolNew>, kGroupFields> pool; // each group's enemies; pool01 also the waves'
    ObjectRef player;                               // found by name before the first frame
    std::vector<ObjectRef> shuaguaiPoint;           // the wave points, filled from shuaguaiP
    ObjectRef shuaguaiP;                            // parent of the wave points
    float t = 0.0f;                                 // game time at the first frame

    // The proximity check and the ring wave; run by the repeating calls of the same names.
    void Jiance();
    void Shuaguai();

    void Awake();
    void Start();

private:
    const std::vector<Transform*>& checkWavePoints() const;

    std::vector<const GameObject*> candidates_; // a wave's points, kept for its room
};

} // namespace hex
