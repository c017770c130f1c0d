#include "app/BotSenses.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "bosses/BossHealth.h"
#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/media/Camera.h"
#include "platform/physics/Physics2D.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/ui/Button.h"
#include "player/PlayerCtrl.h"
#include "progression/BuffObj.h"
#include "progression/Bullet.h"
#include "progression/ObjBox.h"
#include "projectiles/Pao.h"
#include "runflow/Challenge.h"
#include "terrain/DestroyMap.h"

namespace hex {
namespace {

// Enemy kinds with something sharp on top, as their art shows it (sparks, a wing, spikes, a
// mine's prongs, a blade): landing on them hurts.
constexpr int kSharpKinds[] = {0, 5, 6, 9, 10};
// Half the witch's height: her origin is her middle.
constexpr float kHalfHeight = 0.7f;
// How far ahead she looks for a wall, and where she looks down for a floor.
constexpr float kWallProbe = 1.0f;
constexpr float kGapProbeAhead = 1.0f;
constexpr float kGapProbeDepth = 3.0f;

bool sharp(int kind) {
    for (int k : kSharpKinds)
        if (k == kind) return true;
    return false;
}

glm::vec2 flat(const GameObject& o) {
    const glm::vec3 p = o.transform().position();
    return {p.x, p.y};
}

bool clearLine(Scene& scene, glm::vec2 from, glm::vec2 to, LayerMask floor) {
    const glm::vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length < 1e-3f) return true;
    return !Physics2D::Raycast(scene, from, d, length, floor);
}

// Where brick may stand in her way, from her middle: ahead (times the side's sign; next to her
// and a step farther, where she stands back to fire) at her knees, her head and above it, and the
// two cells over her head that a jump up a step needs clear.
constexpr glm::vec2 kBrickProbes[] = {{1.0f, -0.4f}, {1.0f, 0.5f}, {1.0f, 1.5f}, {1.8f, -0.4f},
                                      {1.8f, 0.5f},  {1.8f, 1.5f}, {0.0f, 1.5f}, {0.0f, 2.5f}};

// The centre of the cell at `p` when it holds a solid tile the map lets break (DestroyMap: every
// solid tile but its unbreakable ones).
std::optional<glm::vec2> brickAt(const Tilemap& map, const DestroyMap& breaks, glm::vec2 p) {
    const glm::ivec2 cell = map.WorldToCell({p.x, p.y, 0.0f});
    if (!map.HasTile(cell) || map.GetColliderType(cell) == ColliderType::None) return std::nullopt;
    const auto id = static_cast<int>(map.GetTile(cell));
    if (std::find(breaks.unbreakable.begin(), breaks.unbreakable.end(), id) != breaks.unbreakable.end())
        return std::nullopt;
    const glm::vec3 centre = map.GetCellCenterWorld(cell);
    return glm::vec2(centre.x, centre.y);
}

void probeBrick(Scene& scene, Senses& senses) {
    for (GameObject* o : scene.objects()) {
        const auto* breaks = o->activeInHierarchy() ? o->GetComponent<DestroyMap>() : nullptr;
        const auto* map = breaks ? o->GetComponent<Tilemap>() : nullptr;
        if (!map) continue;
        for (int s = 0; s < 2; ++s) {
            const float dir = s == 0 ? -1.0f : 1.0f;
            std::vector<glm::vec2>& seen = senses.bricks[s];
            for (glm::vec2 probe : kBrickProbes) {
                const auto brick = brickAt(*map, *breaks, senses.me + glm::vec2(dir * probe.x, probe.y));
                if (brick && std::find(seen.begin(), seen.end(), *brick) == seen.end())
                    seen.push_back(*brick);
            }
        }
    }
}

void probeTerrain(Scene& scene, Senses& senses, LayerMask floor) {
    for (int s = 0; s < 2; ++s) {
        const float dir = s == 0 ? -1.0f : 1.0f;
        // Two heights: her knees and her head.
        senses.wallAhead[s] = static_cast<bool>(Physics2D::Raycast(scene, senses.me + glm::vec2(0.0f, -0.4f),
                                                                   {dir, 0.0f}, kWallProbe, floor)) ||
                              static_cast<bool>(Physics2D::Raycast(scene, senses.me + glm::vec2(0.0f, 0.5f),
                                                                   {dir, 0.0f}, kWallProbe, floor));
        const glm::vec2 ahead = senses.me + glm::vec2(dir * kGapProbeAhead, -kHalfHeight + 0.2f);
        senses.gapAhead[s] = !Physics2D::Raycast(scene, ahead, {0.0f, -1.0f}, kGapProbeDepth, floor);
    }
}

} // namespace

Senses look(Scene& scene) {
    Senses senses;
    GameObject* player = scene.find("Player");
    if (!player || !player->activeInHierarchy()) return senses;
    senses.havePlayer = true;
    senses.me = flat(*player);
    if (const auto* ctrl = player->GetComponent<PlayerCtrl>()) senses.onFloor = ctrl->onfloor;
    if (const auto* sheet = player->GetComponent<Bullet>()) senses.money = sheet->money;
    if (GameObject* countdown = scene.find("ChallengeCountdown"))
        senses.challengeRunning = countdown->activeInHierarchy();

    // The screen: what the camera shows (everything, in a scene without one).
    const Camera* camera = nullptr;
    for (const GameObject* o : scene.objects())
        if (o->activeInHierarchy() && (camera = o->GetComponent<Camera>())) break;
    auto onScreen = [&](glm::vec2 p) {
        if (!camera) return true;
        const glm::vec2 d = p - flat(camera->gameObject());
        const glm::vec2 half = camera->halfExtents();
        return std::abs(d.x) <= half.x && std::abs(d.y) <= half.y;
    };

    const LayerMask floor = Physics2D::GetMask(scene, {"Floor"});
    const glm::vec2 eye = senses.me + glm::vec2(0.0f, 0.1f);
    for (GameObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        if (const auto* enemy = o->GetComponent<Enemy>()) {
            if (!onScreen(flat(*o))) continue;
            senses.enemies.push_back({flat(*o), clearLine(scene, eye, flat(*o), floor), !sharp(enemy->kind)});
        } else if (o->GetComponent<BossHealth>()) {
            if (!onScreen(flat(*o))) continue;
            senses.enemies.push_back(
                {flat(*o), clearLine(scene, eye, flat(*o), floor), false}); // never landed on
        } else if (const auto* card = o->GetComponent<BuffObj>()) {
            if (card->alive) senses.uses.push_back({UseKind::Pickup, flat(*o)});
        } else if (const auto* box = o->GetComponent<ObjBox>()) {
            if (box->alive) senses.uses.push_back({UseKind::Box, flat(*o), box->price});
        } else if (const auto* zone = o->GetComponent<Challenge>()) {
            if (zone->alive)
                senses.uses.push_back(
                    {zone->kind == Challenge::kBoss ? UseKind::BossChallenge : UseKind::Survival, flat(*o)});
        } else if (const auto* turret = o->GetComponent<Pao>()) {
            if (turret->kind == 1 && !turret->alive) senses.uses.push_back({UseKind::Turret, flat(*o)});
        } else if (auto* button = o->GetComponent<Button>()) {
            if (!button->acceptsPresses()) continue;
            if (const auto* owner = o->GetComponentInParent<ObjBox>())
                senses.buttons.push_back({button, UseKind::Box, owner->price});
            else if (const auto* area = o->GetComponentInParent<Challenge>())
                senses.buttons.push_back(
                    {button, area->kind == Challenge::kBoss ? UseKind::BossChallenge : UseKind::Survival, 0});
            else if (o->GetComponentInParent<BuffObj>())
                senses.buttons.push_back({button, UseKind::Pickup, 0});
        }
    }
    probeTerrain(scene, senses, floor);
    probeBrick(scene, senses);
    return senses;
}

} // namespace hex
