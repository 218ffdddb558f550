/*
 * Fills on-screen text labels every frame with positions, heights, scan progress and AR tracking
 * state. Awake finds the session origin and the player, Start applies the stored canvas visibility
 * and label selection, and Update rewrites the texts. Many values come through DebugOptions, so
 * the panel and the console show the same measurements. Labels that are not assigned are skipped.
 */
#include "game/debug/Debug_Main.h"

#include <cmath>
#include <cstdio>

#include "engine/ar/ARSession.h"
#include "game/ar/InfinitePlaneManager.h"
#include "game/debug/DebugOptions.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"

void Debug_Main::Describe(TypeBuilder<Debug_Main>& t) {
    t.Field("debugCanvas", &Debug_Main::debugCanvas)
        .Field("scanningArea", &Debug_Main::scanningArea)
        .Field("groundPlaneHeight", &Debug_Main::groundPlaneHeight)
        .Field("playerHeight", &Debug_Main::playerHeight)
        .Field("playerWorldPos", &Debug_Main::playerWorldPos)
        .Field("enemyHeight", &Debug_Main::enemyHeight)
        .Field("enemyWorldPos", &Debug_Main::enemyWorldPos)
        .Field("distanceToEnemy", &Debug_Main::distanceToEnemy)
        .Field("puzzleHeight", &Debug_Main::puzzleHeight)
        .Field("puzzleWinTrigger", &Debug_Main::puzzleWinTrigger)
        .Field("trapHeight", &Debug_Main::trapHeight)
        .Field("shadowsPlaneHeight", &Debug_Main::shadowsPlaneHeight)
        .Field("arSessionOriginHeight", &Debug_Main::arSessionOriginHeight)
        .Field("arSessionNotTrackingReason", &Debug_Main::arSessionNotTrackingReason);
}

namespace {

void Show(const Ref<engine::ui::Text>& label, bool shown) {
    if (label) label->GetGameObject().SetActive(shown);
}

// Takes the text by value and moves it on, so the strings built in Update are not copied again.
void Write(const Ref<engine::ui::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// The %g format keeps six significant digits and drops trailing zeros: 1.5 stays "1.5", kMissing
// prints as "-1000", and 1234567 becomes "1.23457e+06".
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

} // namespace

// For example (1, 0.5, -2) gives "(1.00, 0.50, -2.00)". Extremely large coordinates are cut off at
// 95 characters instead of overrunning the buffer.
std::string Debug_Main::VectorText(const Vector3& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buffer;
}

void Debug_Main::Awake() {
    Instance = this;
    if (!Application::isDevelopmentBuild && !Application::isEditor) {
        engine::Destroy(&GetGameObject());
        // Stops here so that the scene searches below are not run for a panel that is being
        // removed.
        return;
    }
    // The origin and the player are searched for once, here. Update tests both references before
    // using them.
    _arSessionOrigin = engine::FindObjectOfType<engine::ar::ARSessionOrigin>();
    _player = engine::FindObjectOfType<Player>();
}

void Debug_Main::Start() {
    if (debugCanvas) debugCanvas->GetGameObject().SetActive(PlayerData::Debug_ShowDebugConsole());
    SetDebugInfoType(PlayerData::Debug_DebugInfoType());
}

Enemy* Debug_Main::GetEnemy() {
    if (!_enemy) _enemy = engine::FindObjectOfType<Enemy>();
    return _enemy.Get();
}

// Hides the selectable labels first and then shows those of the chosen type, so nothing from the
// previous type stays visible. A value without a case below leaves them all hidden.
void Debug_Main::SetDebugInfoType(PlayerData::E_DEBUG_INFO debugInfoType) {
    _debugInfoType = debugInfoType;
    for (const auto* label : {&scanningArea, &groundPlaneHeight, &playerHeight, &playerWorldPos, &enemyHeight,
                              &enemyWorldPos, &distanceToEnemy, &puzzleHeight, &trapHeight, &shadowsPlaneHeight,
                              &arSessionOriginHeight, &arSessionNotTrackingReason})
        Show(*label, false);
    using E = PlayerData::E_DEBUG_INFO;
    switch (debugInfoType) {
        case E::ALL:
            for (const auto* label :
                 {&scanningArea, &groundPlaneHeight, &playerWorldPos, &enemyWorldPos, &distanceToEnemy, &puzzleHeight,
                  &trapHeight, &shadowsPlaneHeight, &arSessionOriginHeight, &arSessionNotTrackingReason})
                Show(*label, true);
            break;
        case E::TRACKING:
            for (const auto* label : {&playerHeight, &shadowsPlaneHeight, &arSessionNotTrackingReason})
                Show(*label, true);
            break;
        case E::ENEMIES:
            for (const auto* label : {&enemyHeight, &distanceToEnemy, &enemyWorldPos, &playerWorldPos})
                Show(*label, true);
            break;
        case E::PUZZLES:
            for (const auto* label : {&puzzleHeight, &playerWorldPos})
                Show(*label, true);
            break;
    }
}

void Debug_Main::Update() {
    DebugOptions& options = DebugOptions::Current();
    if (_player) Write(playerWorldPos, "PlayerWorldPos: " + VectorText(_player->GetTransform().GetPosition()));

    // The lookup behind this check drops a destroyed enemy and searches again, so the enemy labels
    // vanish with the last enemy and return with a new one.
    const bool hasEnemy = options.GetEnemy() != nullptr;
    Show(enemyWorldPos, hasEnemy);
    if (hasEnemy) {
        Enemy* own = GetEnemy();
        // Tested separately, because the panel's own enemy cache is not the one that hasEnemy was
        // read from.
        if (own) Write(enemyWorldPos, "EnemyWorldPos: " + VectorText(own->GetTransform().GetPosition()));
    }
    Show(distanceToEnemy, hasEnemy);
    if (hasEnemy) Write(distanceToEnemy, "DistanceToEnemy: " + Number(options.DistanceToEnemy()));

    const bool hasPuzzle = options.GetPuzzle() != nullptr;
    Show(puzzleHeight, hasPuzzle);
    if (hasPuzzle) Write(puzzleHeight, "PuzzleHeight: " + Number(options.PuzzleHeight()));
    // Shown only for the statue puzzle's viewpoint measure, which no puzzle of this build carries.
    Show(puzzleWinTrigger, false);

    const bool hasTrap = options.GetTrap() != nullptr;
    Show(trapHeight, hasTrap);
    if (hasTrap) Write(trapHeight, "TrapHeight: " + Number(options.TrapHeight()));

    char area[64];
    // The area is rounded to two decimals, while the required area uses Number: 3.456 of 10 reads
    // "3.46/10". Without a plane manager both sides show the missing value, as "-1000.00/-1000".
    std::snprintf(area, sizeof area, "%.2f", std::round(options.CurrentScanningArea() * 100.0f) / 100.0f);
    Write(scanningArea, "ScanningArea: " + std::string(area) + "/" + Number(options.RequiredScanningArea()));
    Write(groundPlaneHeight, "GroundPlaneHeight: " + Number(options.GroundPlaneHeight()));

    InfinitePlaneManager* planes = options.GetInfinitePlaneManager();
    GameObject* shadow = planes ? planes->ShadowPlane() : nullptr;
    // Measures the shadow plane object itself and shows -1000 when the manager or the plane is
    // missing.
    Write(shadowsPlaneHeight,
          "ShadowsPlaneHeight: " + Number(shadow ? shadow->GetTransform().GetPosition().y : DebugOptions::kMissing));
    // Without a session origin the label keeps whatever text it had.
    if (_arSessionOrigin)
        Write(arSessionOriginHeight,
              "ARSessionOriginHeight: " + Number(_arSessionOrigin->GetTransform().GetPosition().y));

    const engine::ar::NotTrackingReason reason = engine::ar::ARSession::GetNotTrackingReason();
    // The colour tags sit inside the text itself. The name of the reason is added only when it is
    // something other than None.
    Write(arSessionNotTrackingReason,
          reason == engine::ar::NotTrackingReason::None
              ? std::string("NotTrackingReason: <color=green>")
              : "NotTrackingReason: <color=red>" + std::string(engine::ar::ToString(reason)) + "</color>");
}
