#pragma once
// The game's options for the development debug console: live measurements of the AR scene, the debug overlay
// switches, tuning overrides stored as settings, episode jumps, a puzzle skip and the costly image effects.
// Every option is a getter (and a setter when editable), every action a method without arguments; only the
// console calls them, and only development builds give it the bindings (Register).
#include <memory>
#include <string>

#include "game/Prelude.h"
#include "game/player/WeaponSelector.h"
#include "game/saves/PlayerData.h"

namespace engine {
class Camera;
}
namespace device {
class OptionsContainer;
}
class Enemy;
class EpisodeManager;
class InfinitePlaneManager;
class Player;
class Puzzle;
class Trap;

class DebugOptions {
public:
    // What a getter reads when the scene object it measures is missing.
    static constexpr float kMissing = -1000.0f;

    // The console's current container.
    static DebugOptions& Current();
    // Development builds: hands the console the bindings of every option and action. A release build has no
    // bindings at all, so nothing there can change progress, the episode or invulnerability.
    static void Register();
    static void Unregister();
    // The bindings as the console sees them (null before Register and in release builds).
    static std::shared_ptr<device::OptionsContainer> Container();

    // Scene objects, found by type on first use and found again once the cached one is destroyed.
    Player* GetPlayer();
    Enemy* GetEnemy();
    Puzzle* GetPuzzle();
    Trap* GetTrap();
    EpisodeManager* GetEpisodeManager();
    InfinitePlaneManager* GetInfinitePlaneManager();
    engine::Camera* MainCamera();

    // App
    std::string Version() const;
    bool ToggleDebugCanvas() const;
    void ToggleDebugCanvas(bool value);
    PlayerData::E_DEBUG_INFO DebugInfoType() const;
    void DebugInfoType(PlayerData::E_DEBUG_INFO value);
    int TargetFramerate() const;
    void TargetFramerate(int value);
    bool ShowDebugTouch() const;
    void ShowDebugTouch(bool value);

    // AR (metres, square metres; kMissing without the object)
    float GroundPlaneHeight();
    float PlayerHeight();
    float EnemyHeight();
    float PuzzleHeight();
    float TrapHeight();
    float DistanceToEnemy();
    float CurrentScanningArea();
    float RequiredScanningArea();
    void RequiredScanningArea(float value);
    void ShowARPlanes();
    void HideARPlanes();

    // Weapons
    WeaponSelector::E_WEAPON_EQUIPPED PlayerWeapon();
    void PlayerWeapon(WeaponSelector::E_WEAPON_EQUIPPED value);

    // Levels
    std::string CurrentEpisodePlaying() const;
    void CurrentEpisodePlaying(const std::string& value);
    int PlayerEpisodeProgress() const;
    void PlayerEpisodeProgress(int value);
    void SetEpisodeWithName(const std::string& newEpName);
    void OpenMenuScene();

    // Gameplay
    bool PlayerInvulnerable() const;
    void PlayerInvulnerable(bool value);
    void SkipCurrentPuzzle();

    // Optimization Debug
    bool RenderColorMask();
    void RenderColorMask(bool value);
    bool CameraBloom();
    void CameraBloom(bool value);
    bool FXAA();
    void FXAA(bool value);
    bool EnemyHighlight();
    void EnemyHighlight(bool value);
    bool EnemyAndPuzzleLights() const { return enemyAndPuzzleLights; }
    void EnemyAndPuzzleLights(bool value);
    float OuterglowDownsampling();
    void OuterglowDownsampling(float value);
    int BloomDownsampleCount();
    void BloomDownsampleCount(int value);

    // The last value written to the lights option.
    bool enemyAndPuzzleLights = false;

private:
    template <class T>
    T* Find(Ref<T>& cache);

    Ref<Player> _player;
    Ref<Enemy> _enemy;
    Ref<Puzzle> _puzzle;
    Ref<Trap> _trap;
    Ref<EpisodeManager> _episodeManager;
    Ref<InfinitePlaneManager> _infinitePlaneManager;
    Ref<engine::Camera> _mainCamera;
};
