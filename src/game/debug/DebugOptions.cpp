/*
 * Puts the game's debug options behind plain getters, setters and actions and binds them to the
 * debug console. An option works on stored settings in PlayerData, on a live scene object, or on
 * both. Scene objects come from lookups cached in the single Current() instance; when one is
 * missing, getters return a fallback value and setters skip it, so the console can call them in
 * any scene. Register wraps the methods in callbacks, collects these in one container, keeps it in
 * Bindings() and passes it to the console; Unregister takes the same container out again.
 */
#include "game/debug/DebugOptions.h"

#include <limits>

#include "device/console/DebugConsole.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/ar/InfinitePlaneManager.h"
#include "game/debug/DebugScreenTouch.h"
#include "game/debug/Debug_Main.h"
#include "game/enemies/Enemy.h"
#include "game/episodes/EpisodeManager.h"
#include "game/player/Player.h"
#include "game/player/Trap.h"
#include "game/puzzles/Puzzle.h"

namespace {

// Holds null until Register assigns a container. It is returned by reference so that Register and
// Unregister can replace or clear the stored pointer itself.
std::shared_ptr<device::OptionsContainer>& Bindings() {
    static std::shared_ptr<device::OptionsContainer> bindings;
    return bindings;
}

// Takes the base Component type, so one null check serves the player, enemy, puzzle and trap
// heights alike.
float Height(const Component* c) { return c ? c->GetTransform().GetPosition().y : DebugOptions::kMissing; }

// A missing camera and a camera without the effect both come out as null, so callers need a single
// check.
template <class T>
T* OnCamera(engine::Camera* camera) {
    return camera ? camera->GetComponent<T>() : nullptr;
}

// Accepts null, which lets the setters below pass a lookup result straight in without testing it.
template <class T>
void SetEnabled(T* c, bool value) {
    if (c) c->SetEnabled(value);
}

} // namespace

DebugOptions& DebugOptions::Current() {
    static DebugOptions current;
    return current;
}

// Searches the scene only while the cache is empty. A failed search leaves it empty, so the next
// call searches again and picks up an object that was spawned in the meantime.
template <class T>
T* DebugOptions::Find(Ref<T>& cache) {
    if (!cache) cache = engine::FindObjectOfType<T>();
    return cache.Get();
}

Player* DebugOptions::GetPlayer() { return Find(_player); }
Enemy* DebugOptions::GetEnemy() { return Find(_enemy); }
Puzzle* DebugOptions::GetPuzzle() { return Find(_puzzle); }
Trap* DebugOptions::GetTrap() { return Find(_trap); }
EpisodeManager* DebugOptions::GetEpisodeManager() { return Find(_episodeManager); }
InfinitePlaneManager* DebugOptions::GetInfinitePlaneManager() { return Find(_infinitePlaneManager); }
// Asks the engine for its main camera instead of searching by type. The answer stays cached for as
// long as that camera exists.
engine::Camera* DebugOptions::MainCamera() {
    if (!_mainCamera) _mainCamera = engine::Camera::Main();
    return _mainCamera.Get();
}

// ---- App

std::string DebugOptions::Version() const { return Application::version; }

bool DebugOptions::ToggleDebugCanvas() const { return PlayerData::Debug_ShowDebugConsole(); }

// The setting is stored only when there is a canvas to switch, so the stored value and the visible
// state change together. Debug_Main::Start applies the stored value to the next panel.
void DebugOptions::ToggleDebugCanvas(bool value) {
    Debug_Main* panel = Debug_Main::Instance.Get();
    if (!panel || !panel->debugCanvas) return;
    PlayerData::Debug_ShowDebugConsole(value);
    panel->debugCanvas->GetGameObject().SetActive(value);
}

PlayerData::E_DEBUG_INFO DebugOptions::DebugInfoType() const { return PlayerData::Debug_DebugInfoType(); }
// Writes the setting that Debug_Main::Start reads when it picks its labels.
void DebugOptions::DebugInfoType(PlayerData::E_DEBUG_INFO value) { PlayerData::Debug_DebugInfoType(value); }
int DebugOptions::TargetFramerate() const { return PlayerData::TargetFramerate(); }
void DebugOptions::TargetFramerate(int value) { PlayerData::TargetFramerate(value); }
bool DebugOptions::ShowDebugTouch() const { return PlayerData::ShowDebugTouch(); }

// Unlike the canvas switch, this stores the value even when no marker exists;
// DebugScreenTouch::Start reads it later. A marker that already exists is switched at once.
void DebugOptions::ShowDebugTouch(bool value) {
    PlayerData::ShowDebugTouch(value);
    if (DebugScreenTouch* touch = DebugScreenTouch::Instance.Get()) touch->GetGameObject().SetActive(value);
}

// ---- AR

float DebugOptions::GroundPlaneHeight() {
    // Either the manager or its floor plane can be absent, and both cases give kMissing.
    InfinitePlaneManager* manager = GetInfinitePlaneManager();
    const Transform* floor = manager ? manager->GetFloorPlane() : nullptr;
    return floor ? floor->GetPosition().y : kMissing;
}

// Without the object these four return -1000 and not 0, because 0 is a height an object could
// really have.
float DebugOptions::PlayerHeight() { return Height(GetPlayer()); }
float DebugOptions::EnemyHeight() { return Height(GetEnemy()); }
float DebugOptions::PuzzleHeight() { return Height(GetPuzzle()); }
float DebugOptions::TrapHeight() { return Height(GetTrap()); }

// Straight-line distance in three dimensions, so a height difference counts too. With the enemy at
// (0, 0, 3) and the player at (4, 0, 0) the result is 5. Both objects must exist, otherwise it is
// kMissing.
float DebugOptions::DistanceToEnemy() {
    Enemy* enemy = GetEnemy();
    Player* player = GetPlayer();
    if (!enemy || !player) return kMissing;
    return glm::distance(enemy->GetTransform().GetPosition(), player->GetTransform().GetPosition());
}

float DebugOptions::CurrentScanningArea() {
    InfinitePlaneManager* manager = GetInfinitePlaneManager();
    return manager ? manager->GetCurrentArea() : kMissing;
}

// Reads the threshold from the live manager, not from the stored setting.
float DebugOptions::RequiredScanningArea() {
    InfinitePlaneManager* manager = GetInfinitePlaneManager();
    return manager ? manager->minAreaForGameplay : kMissing;
}

// Changes the live manager for the current scene and the stored setting together. Without a
// manager neither is touched, so the getter and the setting do not drift apart through this call.
void DebugOptions::RequiredScanningArea(float value) {
    InfinitePlaneManager* manager = GetInfinitePlaneManager();
    if (!manager) return;
    manager->minAreaForGameplay = value;
    PlayerData::ScanningAreaNeeded(value);
}

// Switches the AR planes through the manager, then the renderer on the first child of the shadow
// plane. Only that renderer is enabled or disabled; the shadow object itself stays active.
static void SetPlanesShown(InfinitePlaneManager* manager, bool value) {
    if (!manager) return;
    manager->SetARPlanesVisibility(value);
    GameObject* shadow = manager->ShadowPlane();
    // The child count is tested before GetChild(0), so a shadow plane without children gives null
    // and the renderer step is skipped.
    Transform* first =
        shadow && shadow->GetTransform().GetChildCount() > 0 ? shadow->GetTransform().GetChild(0) : nullptr;
    if (auto* renderer = first ? first->GetGameObject().GetComponent<engine::Renderer>() : nullptr)
        renderer->SetEnabled(value);
}

void DebugOptions::ShowARPlanes() { SetPlanesShown(GetInfinitePlaneManager(), true); }
void DebugOptions::HideARPlanes() { SetPlanesShown(GetInfinitePlaneManager(), false); }

// ---- Weapons

WeaponSelector::E_WEAPON_EQUIPPED DebugOptions::PlayerWeapon() {
    Player* player = GetPlayer();
    // NONE is returned when there is no player or no selector, so the result alone does not tell
    // these cases from an unarmed player.
    if (!player || !player->weaponSelector) return WeaponSelector::E_WEAPON_EQUIPPED::NONE;
    return player->weaponSelector->WeaponEquipped();
}

// Goes through the player and not directly to its weaponSelector, which the getter reads.
void DebugOptions::PlayerWeapon(WeaponSelector::E_WEAPON_EQUIPPED value) {
    if (Player* player = GetPlayer()) player->SetWeaponEquipped(value);
}

// ---- Levels

std::string DebugOptions::CurrentEpisodePlaying() const { return PlayerData::CurrentEpisodeFile(); }
// Only stores the name. SetEpisodeWithName is the one that also reloads the scene.
void DebugOptions::CurrentEpisodePlaying(const std::string& value) { PlayerData::CurrentEpisodeFile(value); }
int DebugOptions::PlayerEpisodeProgress() const { return PlayerData::PlayerEpisodeProgress(); }
void DebugOptions::PlayerEpisodeProgress(int value) { PlayerData::PlayerEpisodeProgress(value); }

// The order matters: the name is stored first so that it is already in the settings when the scene
// starts over, then the manager is told about the change, and the load comes last.
void DebugOptions::SetEpisodeWithName(const std::string& newEpName) {
    PlayerData::CurrentEpisodeFile(newEpName);
    // Logs the name as read back from the settings, which shows what was really stored.
    Debug::Log("Setting episode to: " + PlayerData::CurrentEpisodeFile());
    if (EpisodeManager* manager = EpisodeManager::Instance.Get()) manager->SceneChanging(true);
    // Reloads the scene that is active now; the episode changes through the stored name, not
    // through a different scene.
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void DebugOptions::OpenMenuScene() {
    if (EpisodeManager* manager = GetEpisodeManager())
        manager->LoadMenuScene();
    else
        Debug::Log("Can't find 'EpisodeManager' on scene. Not loading 'Menu' scene.");
}

// ---- Gameplay

bool DebugOptions::PlayerInvulnerable() const { return PlayerData::PlayerInvulnerable(); }

// The player receives the value read back from the settings, so both agree. Without a player the
// setting is still stored.
void DebugOptions::PlayerInvulnerable(bool value) {
    PlayerData::PlayerInvulnerable(value);
    if (Player* player = GetPlayer()) player->SetPlayerInvulnerable(PlayerData::PlayerInvulnerable());
}

void DebugOptions::SkipCurrentPuzzle() {
    // The handler is addressed by a string, so renaming it would not cause a compile error here.
    // Only the one cached puzzle gets the message, even if the scene holds several.
    if (Puzzle* puzzle = GetPuzzle()) puzzle->GetGameObject().SendMessage("PuzzleSolved");
}

// ---- Optimization Debug

bool DebugOptions::RenderColorMask() {
    // False means either that the effect is disabled or that the main camera does not carry it.
    // The bloom and FXAA getters below work the same way.
    const auto* mask = OnCamera<engine::ColorMaskEffect>(MainCamera());
    return mask && mask->IsEnabled();
}
void DebugOptions::RenderColorMask(bool value) { SetEnabled(OnCamera<engine::ColorMaskEffect>(MainCamera()), value); }

bool DebugOptions::CameraBloom() {
    const auto* bloom = OnCamera<engine::BloomEffect>(MainCamera());
    return bloom && bloom->IsEnabled();
}
void DebugOptions::CameraBloom(bool value) { SetEnabled(OnCamera<engine::BloomEffect>(MainCamera()), value); }

bool DebugOptions::FXAA() {
    const auto* fxaa = OnCamera<engine::FxaaEffect>(MainCamera());
    return fxaa && fxaa->IsEnabled();
}
void DebugOptions::FXAA(bool value) { SetEnabled(OnCamera<engine::FxaaEffect>(MainCamera()), value); }

bool DebugOptions::EnemyHighlight() {
    Enemy* enemy = GetEnemy();
    const auto* glow = enemy ? enemy->GetComponentInChildren<engine::OutlineGlowEffect>(true) : nullptr;
    return glow && glow->IsEnabled();
}

// Passes null when there is no enemy, which SetEnabled ignores.
void DebugOptions::EnemyHighlight(bool value) {
    Enemy* enemy = GetEnemy();
    SetEnabled(enemy ? enemy->GetComponentInChildren<engine::OutlineGlowEffect>(true) : nullptr, value);
}

// Walks all enemies and puzzles found at this moment instead of the cached ones, and switches one
// light on each. Objects spawned later keep their own light state until the option is written
// again.
void DebugOptions::EnemyAndPuzzleLights(bool value) {
    for (Enemy* enemy : engine::FindObjectsOfType<Enemy>())
        SetEnabled(enemy->GetComponentInChildren<engine::Light>(true), value);
    for (Puzzle* puzzle : engine::FindObjectsOfType<Puzzle>())
        SetEnabled(puzzle->GetComponentInChildren<engine::Light>(true), value);
    // The getter returns this remembered value and does not look at the lights, since there can be
    // many with differing states. Before the first write it reads false whatever the lights do.
    enemyAndPuzzleLights = value;
}

// The value behind this option is the glow effect's strength field. The fallback is -1 here, not
// kMissing.
float DebugOptions::OuterglowDownsampling() {
    Enemy* enemy = GetEnemy();
    const auto* glow = enemy ? enemy->GetComponentInChildren<engine::OutlineGlowEffect>(true) : nullptr;
    return glow ? glow->strength : -1.0f;
}

void DebugOptions::OuterglowDownsampling(float value) {
    Enemy* enemy = GetEnemy();
    if (auto* glow = enemy ? enemy->GetComponentInChildren<engine::OutlineGlowEffect>(true) : nullptr)
        glow->strength = value;
}

// Returns -1 when the camera or its bloom effect is missing.
int DebugOptions::BloomDownsampleCount() {
    const auto* bloom = OnCamera<engine::BloomEffect>(MainCamera());
    return bloom ? bloom->downsample : -1;
}

void DebugOptions::BloomDownsampleCount(int value) {
    if (auto* bloom = OnCamera<engine::BloomEffect>(MainCamera())) bloom->downsample = value;
}

// ---- the console's bindings

std::shared_ptr<device::OptionsContainer> DebugOptions::Container() { return Bindings(); }

// The container must be removed from the console before the pointer is reset, because the pointer
// identifies what to remove. A call with nothing registered does nothing, so repeated calls are
// fine.
void DebugOptions::Unregister() {
    if (Bindings()) device::DebugConsole::RemoveOptionContainer(Bindings());
    Bindings().reset();
}

void DebugOptions::Register() {
#if NAURO_DEVELOPMENT_BUILD
    // Drops the container of an earlier call, so registering twice does not list the options
    // twice.
    Unregister();
    auto c = std::make_shared<device::OptionsContainer>();
    // The callbacks below keep a reference to this object after Register has returned. That works
    // because Current() is a static that lives until the program ends.
    DebugOptions& o = Current();
    constexpr double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
    // Number options have no range; enum options are whole numbers over their values.
    const auto number = [&](const char* category, const char* name, auto get, auto set,
                            std::optional<double> step = {}) {
        // The stored callbacks copy the member pointers and refer only to o. Capturing everything
        // by reference, as the helper itself does, would leave them pointing at locals that are
        // gone once Register returns.
        c->AddNumber(
            category, name, [&o, get] { return static_cast<double>((o.*get)()); },
            [&o, set](double v) { (o.*set)(static_cast<float>(v)); }, lo, hi, step);
    };
    // The console works in doubles, so the setter cuts off the fraction toward zero: 2.9 becomes 2
    // and -2.9 becomes -2. The last argument marks the option as a whole number.
    const auto integer = [&](const char* category, const char* name, auto get, auto set) {
        c->AddNumber(
            category, name, [&o, get] { return static_cast<double>((o.*get)()); },
            [&o, set](double v) { (o.*set)(static_cast<int>(v)); }, lo, hi, {}, true);
    };
    // The null setter makes the option read-only. The parameter spells out the exact member
    // pointer type, so calls need no cast, unlike those of the helpers with auto parameters.
    const auto readOnly = [&](const char* category, const char* name, float (DebugOptions::*get)()) {
        c->AddNumber(
            category, name, [&o, get] { return static_cast<double>((o.*get)()); }, nullptr, lo, hi);
    };
    // The auto parameters let it take const and non-const getters alike.
    const auto toggle = [&](const char* category, const char* name, auto get, auto set) {
        c->AddToggle(
            category, name, [&o, get] { return (o.*get)(); }, [&o, set](bool v) { (o.*set)(v); });
    };
    const auto action = [&](const char* category, const char* name, void (DebugOptions::*run)()) {
        c->AddAction(category, name, [&o, run] { (o.*run)(); });
    };
    // Works on static PlayerData functions and not on the options object. The two parameter types
    // pick the right overload, which is why the calls below can pass the same name twice, once as
    // getter and once as setter.
    const auto override = [&](const char* category, const char* name, float (*get)(), void (*set)(float),
                              std::optional<double> step = {}) {
        c->AddNumber(
            category, name, [get] { return static_cast<double>(get()); },
            [set](double v) { set(static_cast<float>(v)); }, lo, hi, step);
    };
    using D = DebugOptions;
    using P = PlayerData;

    // The null setter keeps the version from being edited.
    c->AddText(
        "App", "Version", [&o] { return o.Version(); }, nullptr);
    // Getter and setter share one name and the helper takes auto, so each cast selects an
    // overload. The cast must repeat the getter's const exactly or it will not compile.
    toggle("App", "ToggleDebugCanvas", static_cast<bool (D::*)() const>(&D::ToggleDebugCanvas),
           static_cast<void (D::*)(bool)>(&D::ToggleDebugCanvas));
    // The value passes from double through int to the enum. The bounds 0 and 3 are written by hand
    // and must be kept in step with the enum.
    c->AddNumber(
        "App", "DebugInfoType", [&o] { return static_cast<double>(o.DebugInfoType()); },
        [&o](double v) { o.DebugInfoType(static_cast<P::E_DEBUG_INFO>(static_cast<int>(v))); }, 0, 3, {}, true);
    integer("App", "TargetFramerate", static_cast<int (D::*)() const>(&D::TargetFramerate),
            static_cast<void (D::*)(int)>(&D::TargetFramerate));
    toggle("App", "ShowDebugTouch", static_cast<bool (D::*)() const>(&D::ShowDebugTouch),
           static_cast<void (D::*)(bool)>(&D::ShowDebugTouch));

    readOnly("AR", "GroundPlaneHeight", &D::GroundPlaneHeight);
    readOnly("AR", "PlayerHeight", &D::PlayerHeight);
    readOnly("AR", "EnemyHeight", &D::EnemyHeight);
    readOnly("AR", "PuzzleHeight", &D::PuzzleHeight);
    readOnly("AR", "TrapHeight", &D::TrapHeight);
    readOnly("AR", "DistanceToEnemy", &D::DistanceToEnemy);
    readOnly("AR", "CurrentScanningArea", &D::CurrentScanningArea);
    number("AR", "RequiredScanningArea", static_cast<float (D::*)()>(&D::RequiredScanningArea),
           static_cast<void (D::*)(float)>(&D::RequiredScanningArea));
    action("AR", "ShowARPlanes", &D::ShowARPlanes);
    action("AR", "HideARPlanes", &D::HideARPlanes);

    // Like DebugInfoType, an enum edited as a whole number with handwritten bounds, here 0 to 4.
    c->AddNumber(
        "Weapons", "PlayerWeapon", [&o] { return static_cast<double>(o.PlayerWeapon()); },
        [&o](double v) { o.PlayerWeapon(static_cast<WeaponSelector::E_WEAPON_EQUIPPED>(static_cast<int>(v))); }, 0, 4,
        {}, true);

    // Registered by hand because the override helper passes floats, while the damage is written as
    // an int.
    c->AddNumber(
        "Weapons - QuorilGun", "Damage", [] { return static_cast<double>(P::QuorilGun_Damage()); },
        [](double v) { P::QuorilGun_Damage(static_cast<int>(v)); }, lo, hi, {}, true);
    override("Weapons - QuorilGun", "TimeToOverheat", &P::QuorilGun_TimeToOverheat, &P::QuorilGun_TimeToOverheat);
    override("Weapons - QuorilGun", "HeatDecreaseRate", &P::QuorilGun_HeatDecreaseRate, &P::QuorilGun_HeatDecreaseRate);
    override("Weapons - QuorilGun", "OverHeatCooldown", &P::QuorilGun_OverHeatCooldown, &P::QuorilGun_OverHeatCooldown);
    override("Weapons - QuorilGun", "ChargeTimeToShootBeam", &P::QuorilGun_ChargeTimeToShootBeam,
             &P::QuorilGun_ChargeTimeToShootBeam);
    // Gives an explicit step of 0.01, and MaxTranslationShake below one of 0.001; the other
    // overrides leave the step empty.
    override("Weapons - QuorilGun", "PushBackForce", &P::QuorilGun_PushBackForce, &P::QuorilGun_PushBackForce, 0.01);
    override("Weapons - QuorilGun", "ShakeFrequency", &P::QuorilGun_ShakeFrequency, &P::QuorilGun_ShakeFrequency);
    override("Weapons - QuorilGun", "MaxAngularShake", &P::QuorilGun_MaxAngularShake, &P::QuorilGun_MaxAngularShake);
    override("Weapons - QuorilGun", "MaxTranslationShake", &P::QuorilGun_MaxTranslationShake,
             &P::QuorilGun_MaxTranslationShake, 0.001);

    c->AddText(
        "Levels", "CurrentEpisodePlaying", [&o] { return o.CurrentEpisodePlaying(); },
        [&o](const std::string& v) { o.CurrentEpisodePlaying(v); });
    integer("Levels", "PlayerEpisodeProgress", static_cast<int (D::*)() const>(&D::PlayerEpisodeProgress),
            static_cast<void (D::*)(int)>(&D::PlayerEpisodeProgress));
    // Each pair holds the action's name in the console and the episode name it stores.
    // SetEpisode1Fight, for example, stores "Episode Monster Radio". The second string is passed
    // on unchanged.
    const std::pair<const char*, const char*> episodes[] = {
        {"SetEpisode0TestFight", "Episode 0 (Battle Testing)"},
        {"SetEpisode0TestShooterFight", "Episode 0 (Battle Testing - Agressive)"},
        {"SetEpisode1Full", "Episode 1"},
        {"SetEpisode2Full", "Episode 2"},
        {"SetEpisode3Full", "Episode 3"},
        {"SetEpisode4Full", "Episode 4"},
        {"SetEpisode5Full", "Episode 5"},
        {"SetEpisode6Full", "Episode 6"},
        {"SetEpisode7Full", "Episode 7"},
        {"SetEpisode1Fight", "Episode Monster Radio"},
        {"SetEpisode2Fight", "Episode Monster Gulpor"},
        {"SetEpisode3Fight", "Episode Monster Orbisk"},
        {"SetEpisode4Fight", "Episode Monster Sentinel"},
        {"SetEpisode5Fight", "Episode Monster Mini-Glorbs"},
        {"SetEpisode6Fight", "Episode Monster Miner"},
        {"SetEpisode7Fight", "Episode Monster Gnarlhound"},
        {"SetEpisodeChessPuzzle", "Episode Puzzle Chess"},
        {"SetEpisodeZenerCardsPuzzle", "Episode Puzzle Zener Cards"},
        {"SetEpisodeStatuePuzzle", "Episode Puzzle Statue"},
    };
    // Every callback owns its own string copy, so it depends neither on the loop variable nor on
    // the local array after Register returns.
    for (const auto& [name, episode] : episodes)
        c->AddAction("Levels", name, [&o, episode = std::string(episode)] { o.SetEpisodeWithName(episode); });
    action("Levels", "OpenMenuScene", &D::OpenMenuScene);

    toggle("Gameplay", "PlayerInvulnerable", static_cast<bool (D::*)() const>(&D::PlayerInvulnerable),
           static_cast<void (D::*)(bool)>(&D::PlayerInvulnerable));
    action("Gameplay", "SkipCurrentPuzzle", &D::SkipCurrentPuzzle);

    // These three write settings only; no scene object is looked up or changed here.
    override("Gameplay - Rank Meter", "MeterIncreaseFillSpeed", &P::RankMeter_MeterIncreaseFillSpeed,
             &P::RankMeter_MeterIncreaseFillSpeed);
    override("Gameplay - Rank Meter", "MeterDecreaseFillSpeed", &P::RankMeter_MeterDecreaseFillSpeed,
             &P::RankMeter_MeterDecreaseFillSpeed);
    override("Gameplay - Rank Meter", "ThresholdTimeBeforeResetting", &P::RankMeter_ThresholdTimeBeforeResetting,
             &P::RankMeter_ThresholdTimeBeforeResetting);

    // The getters of this group that look up scene objects may fill a cache and are therefore not
    // const, so their casts have no const. EnemyAndPuzzleLights only reads a member and is const.
    toggle("Optimization Debug", "RenderColorMask", static_cast<bool (D::*)()>(&D::RenderColorMask),
           static_cast<void (D::*)(bool)>(&D::RenderColorMask));
    toggle("Optimization Debug", "CameraBloom", static_cast<bool (D::*)()>(&D::CameraBloom),
           static_cast<void (D::*)(bool)>(&D::CameraBloom));
    toggle("Optimization Debug", "FXAA", static_cast<bool (D::*)()>(&D::FXAA),
           static_cast<void (D::*)(bool)>(&D::FXAA));
    toggle("Optimization Debug", "EnemyHighlight", static_cast<bool (D::*)()>(&D::EnemyHighlight),
           static_cast<void (D::*)(bool)>(&D::EnemyHighlight));
    toggle("Optimization Debug", "EnemyAndPuzzleLights", static_cast<bool (D::*)() const>(&D::EnemyAndPuzzleLights),
           static_cast<void (D::*)(bool)>(&D::EnemyAndPuzzleLights));
    number("Optimization Debug", "OuterglowDownsampling", static_cast<float (D::*)()>(&D::OuterglowDownsampling),
           static_cast<void (D::*)(float)>(&D::OuterglowDownsampling));
    integer("Optimization Debug", "BloomDownsampleCount", static_cast<int (D::*)()>(&D::BloomDownsampleCount),
            static_cast<void (D::*)(int)>(&D::BloomDownsampleCount));

    // Keeps the same pointer that the console gets, since Unregister needs it for the removal. The
    // console receives the container only after all options have been added.
    Bindings() = c;
    device::DebugConsole::AddOptionContainer(c);
#endif
}
