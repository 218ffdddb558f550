#include "app/Autopilot.h"

#include "app/AutopilotPanels.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "game/ar/InfinitePlaneManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/episodes/EpisodeManager.h"
#include "game/player/QuorilGun.h"
#include "game/player/Trap.h"
#include "game/player/WeaponSelector.h"
#include "game/ui/BasePanel.h"
#include "game/ui/GameoverPanel.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;
using PartType = EpisodePart::PartType;

engine::ScriptedInput& Script() { return engine::Input::Scripted(); }

Vector2 ScreenCentre() { return Vector2(engine::Screen::width * 0.5f, engine::Screen::height * 0.5f); }

// `v` along the floor, as a unit direction; `fallback` when it points straight up or down.
Vector3 FlatDirection(Vector3 v, const Vector3& fallback) {
    v.y = 0.0f;
    return glm::length(v) > 1e-3f ? engine::Normalized(v) : fallback;
}

float FlatDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0.0f;
    return glm::length(a - b);
}

// Where the beam has to point: the ghost's hittable body.
Vector3 BodyOf(const Enemy& enemy) {
    if (const engine::SphereCollider* body = enemy.hittableCollider.Get())
        return body->GetTransform().TransformPoint(body->center);
    return enemy.GetTransform().GetPosition() + Vector3(0.0f, 1.2f, 0.0f);
}

Enemy* FirstSpawnedEnemy() {
    EpisodeManager* flow = EpisodeManager::Instance.Get();
    EnemyManager* enemies = flow ? flow->enemyManager.Get() : nullptr;
    if (!enemies) return nullptr;
    // Only a ghost that shows: a wave spawner has no body of its own to aim at.
    for (const auto& enemy : enemies->SpawnedEnemies())
        if (enemy && !enemy->IsDead() && enemy->GetRenderer()) return enemy.Get();
    return nullptr;
}

// A panel still waiting for its answer.
BasePanel* OpenPanel(int partIndex) {
    EpisodeManager* flow = EpisodeManager::Instance.Get();
    if (!flow || partIndex < 0 || partIndex >= static_cast<int>(flow->PooledObjects().size())) return nullptr;
    engine::GameObject* panel = flow->PooledObjects()[static_cast<size_t>(partIndex)].Get();
    return panel && panel->IsActiveInHierarchy() ? panel->GetComponent<BasePanel>() : nullptr;
}

// The game-over panel, while it shows.
GameoverPanel* ShownGameoverPanel() {
    static engine::Ref<GameoverPanel> panel;
    if (!panel) panel = engine::FindObjectOfType<GameoverPanel>(true);
    return panel && panel->IsActiveAndEnabled() ? panel.Get() : nullptr;
}

constexpr int kFramesToAnswerAPanel = 60 * 8; // a panel that does not close by itself is answered after reading
constexpr int kFramesToStepBack = 60;
constexpr int kSwipeFrames = 4;
// The trap takes swipes once it has slid into the hand (0.5 s); the swipe is let go just after.
constexpr int kTrapSlideInFrames = 26;
// Degrees down: the trap then lands about where the held ghost floats, some two metres ahead.
constexpr float kThrowPitch = 23.5f;
constexpr float kSteerGain = 0.08f; // share of the gap to the trap walked each frame
constexpr float kMaxStepPerFrame = 0.04f;
// The trap's zone reaches half a metre each way round it, and the weak point's sphere is half a metre in radius:
// nearer than the first distance the weak point is in the zone, further than the second out of it, on any side.
constexpr float kSurelyOverTrap = 0.4f;
constexpr float kSurelyOffTrap = 1.3f;
constexpr int kFramesToWaitForSuction = 12;

} // namespace

Autopilot::Autopilot() {
    _subs.Add(EpisodeManager::EventStartedEpisodePart, [this](int i, PartType t) { OnPartStarted(i, t); });
    _subs.Add(InfinitePlaneManager::OnCenterPlaced, [this](const Vector3& centre) { _center = centre; });
    _subs.Add(Enemy::EventEnemyDamaged, [this](Enemy*, int, int damage) { _lastHitDamage = damage; });
}

Autopilot::~Autopilot() { _subs.Clear(); }

void Autopilot::OnPartStarted(int index, PartType kind) {
    _part = kind;
    _partIndex = index;
    _framesInPart = 0;
    _fresh = true;
    _battle = Battle::Approach;
    _battleFrames = 0;
    _trapOutFrames = 0;
    _lastHitDamage = 0;
    _dodge.Reset();
    _slime.Reset();
}

void Autopilot::BeforeFrame() {
    if (!_posed) {
        // The phone in hand at eye height, looking down at the floor.
        _eye = Vector3(0.0f);
        _look = engine::Euler(90.0f, 0.0f, 0.0f);
        Script().SetCameraPose(_eye, _look);
        _posed = true;
    }
    if (_partIndex < 0 || !EpisodeManager::Instance) return;
    if (const GameoverPanel* gameover = ShownGameoverPanel()) {
        // Beaten: let go of the beam, read the panel and try again (once a second), as a player would.
        SetFinger(false);
        if (_gameoverFrames++ % 60 == 30)
            if (const auto point = PanelButtonPoint(gameover->GetGameObject()); point && Script().IsIdle())
                Script().Tap(*point, 3);
        return;
    }
    _gameoverFrames = 0;
    if (EpisodeManager::Instance->SubEpisodeDepth() > 0 && _part != PartType::Battle) return;
    switch (_part) {
        case PartType::Scanning:
            Scan();
            break;
        case PartType::Menu:
            Menu();
            break;
        case PartType::Puzzle:
            StepBack();
            if (!_chess.Play(_eye, _look) && !_cards.Play(_eye, _look) && !_statue.Play(_eye, _look))
                _tower.Play(_eye, _look);
            break;
        case PartType::Battle:
            Fight();
            break;
        case PartType::Video:
        case PartType::Audio:
            break; // watched and listened to the end
    }
    _fresh = false;
    ++_framesInPart;
}

std::string Autopilot::WaitingFor() const {
    if (_partIndex < 0) return "the first part to start";
    switch (_part) {
        case PartType::Scanning:
            return "the play area to be placed on the scanned floor";
        case PartType::Menu:
            return "the story panel to close";
        case PartType::Puzzle:
            return "the puzzle to be solved";
        case PartType::Video:
            return "the video to end";
        case PartType::Audio:
            return "the voice-over to end";
        case PartType::Battle:
            break;
    }
    switch (_battle) {
        case Battle::Approach:
            return "the ghost to appear";
        case Battle::Fight:
            if (_slime.IsWiping()) return "the slime to come off the screen and the beam to come back";
            return "the beam to stagger and lasso the ghost";
        case Battle::Lassoed:
            return "the trap to come into the hand";
        case Battle::Throwing:
            return "the thrown trap to land";
        case Battle::Steering:
            return "the trap to catch the held ghost";
    }
    return "the part to end";
}

void Autopilot::Scan() {
    if (!_fresh) return;
    // Sweep the floor ahead, slowly, looking down; the play area is placed once enough of it has been seen.
    _look = engine::Euler(90.0f, 0.0f, 0.0f);
    _eye = Vector3(0.0f, 0.0f, -1.5f);
    Script().SetCameraPose(_eye, _look);
    Walk(Vector3(0.3f, 0.0f, 1.5f), 60);
}

void Autopilot::Menu() {
    // Read first, then tap the panel's button (again a second later if the panel is still there).
    if (_framesInPart < kFramesToAnswerAPanel || (_framesInPart - kFramesToAnswerAPanel) % 60 != 0) return;
    if (BasePanel* panel = OpenPanel(_partIndex))
        if (const auto point = PanelButtonPoint(panel->GetGameObject()); point && Script().IsIdle())
            Script().Tap(*point, 3);
}

void Autopilot::StepBack() {
    if (!_fresh) return;
    // Looking straight down, the top of the screen points ahead.
    const Vector3 ahead = FlatDirection(_look * Vector3(0.0f, 0.0f, 1.0f),
                                        FlatDirection(_look * Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f)));
    Walk(_eye - ahead * 2.0f, kFramesToStepBack);
}

void Autopilot::Walk(const Vector3& to, int frames) {
    _eye = to;
    Script().MoveCamera(_eye, _look, frames);
}

void Autopilot::Aim(const Vector3& target) {
    const Vector3 dir = target - _eye;
    if (glm::length(dir) < 1e-4f) return;
    _look = engine::LookRotation(dir);
    Script().SetCameraPose(_eye, _look);
}

void Autopilot::SetFinger(bool down) {
    if (down == _fingerDown) return;
    _fingerDown = down;
    Script().TouchFrame({{0, down ? engine::TouchStepKind::Down : engine::TouchStepKind::Up, ScreenCentre()}});
}

void Autopilot::Fight() {
    ++_battleFrames;
    QuorilGun* gun = WeaponSelector::Instance ? WeaponSelector::Instance->quorilGun.Get() : nullptr;
    Trap* trap = WeaponSelector::Instance ? WeaponSelector::Instance->trap.Get() : nullptr;
    Enemy* ghost = FirstSpawnedEnemy();
    const auto next = [this](Battle step) {
        _battle = step;
        _battleFrames = 0;
    };

    switch (_battle) {
        case Battle::Approach: {
            if (_battleFrames == 1) {
                // Stand back from where the ghost will appear and face it.
                const Vector3 ahead = FlatDirection(_center - _eye, Vector3(0.0f, 0.0f, 1.0f));
                const Vector3 standAt = Vector3(_center.x, _eye.y, _center.z) - ahead * kFightDistance;
                _look = engine::LookRotation(_center + Vector3(0.0f, 1.2f, 0.0f) - standAt);
                Walk(standAt, kFramesToStepBack);
            }
            // A ghost that appears by the spot still being walked to (one placed ahead of the player as he walks)
            // is not walked into: stop where the phone is and stand back from the ghost instead.
            if (ghost && !Script().IsIdle() && FlatDistance(BodyOf(*ghost), _eye) < kFightDistance * 0.5f) {
                const engine::Camera* camera = engine::Camera::Main();
                const Vector3 here = camera ? camera->GetTransform().GetPosition() : _eye;
                const Vector3 body = BodyOf(*ghost);
                const Vector3 away = FlatDirection(here - body, Vector3(0.0f, 0.0f, -1.0f));
                const Vector3 standAt = Vector3(body.x, _eye.y, body.z) + away * kFightDistance;
                Script().Clear();
                _fingerDown = false;
                _look = engine::LookRotation(body - standAt);
                Walk(standAt, kFramesToStepBack);
            }
            if (ghost && Script().IsIdle()) next(Battle::Fight);
            break;
        }
        case Battle::Fight: {
            if (!ghost || !gun) {
                SetFinger(false);
                break;
            }
            // Slime on the screen takes the beam away: wipe it off (looking for the slime before this frame's aim
            // is queued), and fire again once the beam is back.
            const bool beamShows = gun->GetGameObject().IsActiveInHierarchy();
            if (!beamShows) SetFinger(false);
            const bool wiping = _slime.Wipe(beamShows);
            _dodge.Step(_eye);
            const Vector3 aimAt = _weakPoints.Target(*ghost, _eye).value_or(BodyOf(*ghost));
            Aim(aimAt);
            if (gun->CurrentLassoedEnemy()) {
                SetFinger(false); // the lasso holds without the beam; letting go cools the weapon for the capture
                next(Battle::Lassoed);
                break;
            }
            if (wiping || !beamShows) break;
            // The hit that staggers the ghost also lassoes it, and the weapon heats up all through the hold until
            // the trap takes over: that last burst starts from a cold weapon.
            const bool finishing = ghost->IsStaggered() || (_lastHitDamage > 0 && ghost->Health() <= _lastHitDamage);
            const float restHeat = finishing ? 0.0f : kRestHeat;
            if (gun->IsOverheated() || gun->Heat() >= (finishing ? kFinishingBurstHeat : kBurstHeat)) _resting = true;
            // A burst that brings the ghost to its last hit stops there, so that hit too comes from a cold weapon.
            if (!finishing) _coldFinish = false;
            if ((!_fingerDown || !_coldFinish) && finishing && gun->Heat() > restHeat) _resting = true;
            if (_resting && !gun->IsOverheated() && gun->Heat() <= restHeat) {
                _resting = false;
                _coldFinish = finishing;
            }
            SetFinger(!_resting && gun->CanShoot() && !_shield.Blocked(_eye, aimAt, *ghost));
            break;
        }
        case Battle::Lassoed: {
            if (!gun || !gun->CurrentLassoedEnemy()) {
                next(Battle::Fight);
                break;
            }
            // Tilt down towards the floor ahead, where the trap will land.
            if (_battleFrames == 1) {
                const Vector3 forward = _look * Vector3(0.0f, 0.0f, 1.0f);
                const float yaw = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
                _look = engine::Euler(kThrowPitch, yaw, 0.0f);
                Script().MoveCamera(_eye, _look, 20);
            }
            // The trap comes out once the weapon has swung aside, and takes a swipe after sliding into the hand.
            _trapOutFrames = trap && trap->GetGameObject().IsActiveInHierarchy() ? _trapOutFrames + 1 : 0;
            if (_trapOutFrames > kTrapSlideInFrames && trap->CanPlaceTrap() && Script().IsIdle()) {
                const Vector2 c = ScreenCentre();
                Script().Swipe(Vector2(c.x, c.y * 0.5f), Vector2(c.x, c.y * 1.3f), kSwipeFrames);
                next(Battle::Throwing);
            }
            break;
        }
        case Battle::Throwing: {
            if (!gun || !gun->CurrentLassoedEnemy()) {
                next(Battle::Fight);
                break;
            }
            if (trap && trap->TrapPlaced()) {
                _overTrapFrames = 0;
                _leavingTrap = false;
                next(Battle::Steering);
            }
            break;
        }
        case Battle::Steering: {
            // Walk so that the held ghost floats over the trap, and wait there for the capture.
            if (!ghost || !trap || trap->IsCapturing() || !gun || !gun->CurrentLassoedEnemy()) {
                if (gun && !gun->CurrentLassoedEnemy() && !(trap && trap->IsCapturing())) next(Battle::Fight);
                break;
            }
            const engine::Transform* weakPoint = ghost->GetTransform().Find("TrapTrigger");
            const engine::GameObject* sensor = trap->suctionSensor.Get();
            if (!weakPoint) break;
            const Vector3 goal = sensor ? sensor->GetTransform().GetPosition() : trap->GetTransform().GetPosition();
            Vector3 gap = goal - weakPoint->GetPosition();
            gap.y = 0.0f;
            // A weak point that was already inside the trap's zone while it flew is not noticed when it lands:
            // after a moment with no suction, take the ghost back out of the zone and bring it in again.
            const float apart = glm::length(gap);
            _overTrapFrames = apart < kSurelyOverTrap ? _overTrapFrames + 1 : 0;
            if (_overTrapFrames > kFramesToWaitForSuction) _leavingTrap = true;
            if (_leavingTrap && apart > kSurelyOffTrap) _leavingTrap = false;
            if (_leavingTrap) {
                const Vector3 back = FlatDirection(_eye - goal, Vector3(0.0f, 0.0f, -1.0f));
                gap = goal + back * (kSurelyOffTrap + 0.2f) - weakPoint->GetPosition();
                gap.y = 0.0f;
            }
            _eye += engine::ClampMagnitude(gap * kSteerGain, kMaxStepPerFrame);
            Script().SetCameraPose(_eye, _look);
            break;
        }
    }
}

} // namespace app
