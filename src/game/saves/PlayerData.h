#pragma once
// The one place where the game's saved values are named. Each value is a pair of class-level calls named after
// its key: `PlayerData::PlayerEpisodeProgress()` reads, `PlayerData::PlayerEpisodeProgress(3)` writes. Every
// access goes to the store (no cache). Progress values go through EncryptedPlayerPrefs with their check
// entries; booleans are stored as int 1 or 0 and are true exactly when the stored value is 1.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"

class PlayerData {
public:
    enum class EKEY_TYPE { STRING = 0, INT = 1, FLOAT = 2 };
    enum class E_DEBUG_INFO { ALL = 0, TRACKING = 1, ENEMIES = 2, PUZZLES = 3 };

    // Raised by the battery setters when a prize is newly collected, before it is stored.
    static inline engine::Event<> EventNewMaxLifeAdded;
    // Raised by the PlayerEpisodeProgress setter after the value is stored.
    static inline engine::Event<> onPlayerEpisodeProgressChange;

    // Values with check entries.
    static std::string CurrentEpisodeFile();
    static void CurrentEpisodeFile(const std::string& value);
    static int PlayerEpisodeProgress();
    static void PlayerEpisodeProgress(int value);
    static int LastMenuPlayerEpisodeProgress();
    static void LastMenuPlayerEpisodeProgress(int value);
    static bool BatteryCollectedEpisode4();
    static void BatteryCollectedEpisode4(bool value);
    static bool BatteryCollectedEpisode6();
    static void BatteryCollectedEpisode6(bool value);
    // A plain value whose check entry is renewed on access.
    static bool PlayerInvulnerable();
    static void PlayerInvulnerable(bool value);

    // Plain values.
    // True only while the stored flag is 1 and no episode has been won.
    static bool IsFirstTimePlaying();
    static void IsFirstTimePlaying(bool value);
    static bool ShowedPlayerEpisodeProgressUnlockAnimOnMenu();
    static void ShowedPlayerEpisodeProgressUnlockAnimOnMenu(bool value);
    static int TargetFramerate();
    static void TargetFramerate(int value);
    static bool Debug_ShowDebugConsole();
    static void Debug_ShowDebugConsole(bool value);
    static E_DEBUG_INFO Debug_DebugInfoType();
    static void Debug_DebugInfoType(E_DEBUG_INFO value);
    static bool ShowDebugTouch();
    static void ShowDebugTouch(bool value);
    static bool HasRegisteredNotifications1();
    static void HasRegisteredNotifications1(bool value);
    static bool HasRegisteredNotifications2();
    static void HasRegisteredNotifications2(bool value);
    static bool HasRegisteredNotifications3();
    static void HasRegisteredNotifications3(bool value);
    static bool QuorilGunUnlocked();
    static void QuorilGunUnlocked(bool value);
    static std::string GameVersion();
    static void GameVersion(const std::string& value);
    static bool HasPassed360Menu();
    static void HasPassed360Menu(bool value);

    // Debug overrides: a missing key reads as the live component's current value, else the fixed fallback; the
    // setters store and copy into the live component at once.
    static float ScanningAreaNeeded();
    static void ScanningAreaNeeded(float value);
    static int QuorilGun_Damage();
    static void QuorilGun_Damage(int value);
    static float QuorilGun_TimeToOverheat();
    static void QuorilGun_TimeToOverheat(float value);
    static float QuorilGun_HeatDecreaseRate();
    static void QuorilGun_HeatDecreaseRate(float value);
    static float QuorilGun_OverHeatCooldown();
    static void QuorilGun_OverHeatCooldown(float value);
    static float QuorilGun_ChargeTimeToShootBeam();
    static void QuorilGun_ChargeTimeToShootBeam(float value);
    static float QuorilGun_PushBackForce();
    static void QuorilGun_PushBackForce(float value);
    static float QuorilGun_ShakeFrequency();
    static void QuorilGun_ShakeFrequency(float value);
    static float QuorilGun_MaxAngularShake();
    static void QuorilGun_MaxAngularShake(float value);
    static float QuorilGun_MaxTranslationShake();
    static void QuorilGun_MaxTranslationShake(float value);
    static float RankMeter_MeterIncreaseFillSpeed();
    static void RankMeter_MeterIncreaseFillSpeed(float value);
    static float RankMeter_MeterDecreaseFillSpeed();
    static void RankMeter_MeterDecreaseFillSpeed(float value);
    static float RankMeter_ThresholdTimeBeforeResetting();
    static void RankMeter_ThresholdTimeBeforeResetting(float value);

    // (1 if BatteryCollectedEpisode4) + (1 if BatteryCollectedEpisode6).
    static int GetExtraLives();
    // Re-signs the stored value of `key` when its check entry does not match; nothing for a missing key.
    static void ConvertToEncryptedPlayerPrefs(const std::string& key, EKEY_TYPE kind);

    // The running component behind an override key (the beam weapon, the rank meter, the play-area manager,
    // the debug overlay for "Debug_DebugInfoType"). It registers while it exists and unregisters when it goes;
    // `read` gives its current value, `write` applies a new one.
    struct LiveValue {
        std::function<float()> read;
        std::function<void(float)> write;
    };
    static void SetLiveValue(const std::string& key, LiveValue live);
    static void ClearLiveValue(const std::string& key);

private:
    static float ReadOverride(const std::string& key, float fallback);
    static void WriteOverride(const std::string& key, float value);
    static std::map<std::string, LiveValue>& LiveValues();
};
