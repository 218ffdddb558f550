/*
 * Maps named game values onto the preference store in three ways. Progress values are first
 * re-signed by the conversion step if needed and then read through the check in
 * EncryptedPlayerPrefs. Plain values go straight to the store. Override values prefer the store,
 * then a running component registered in the LiveValues table, then a fixed fallback, and their
 * setters write to both the store and that component. Some setters also raise events, and the
 * order of storing and raising differs between them.
 */
#include "game/saves/PlayerData.h"

#include "device/prefs/Prefs.h"
#include "engine/core/Debug.h"
#include "game/saves/EncryptedPlayerPrefs.h"

using device::Prefs;

namespace {
// The default becomes 1 or 0 first, so a missing key passes through the same comparison; a stored
// 2 reads as false.
bool ReadBool(const char* key, bool defaultValue) { return Prefs::GetInt(key, defaultValue ? 1 : 0) == 1; }
void WriteBool(const char* key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

// A check-form flag: conversion step, then the guarded read compared with 1.
bool ReadCheckedBool(const char* key) {
    // Must come before the guarded read. A stored 1 without a check entry gets signed here and
    // reads as true; without this step the read would fall back to 0.
    PlayerData::ConvertToEncryptedPlayerPrefs(key, PlayerData::EKEY_TYPE::INT);
    return EncryptedPlayerPrefs::GetInt(key, 0) == 1;
}

// The event marks only the step from 0 to true. Writing true again raises nothing, but writing
// false and then true raises it once more.
void WriteBattery(const char* key, bool value) {
    PlayerData::ConvertToEncryptedPlayerPrefs(key, PlayerData::EKEY_TYPE::INT);
    const int old = EncryptedPlayerPrefs::GetInt(key, 0);
    // Raised while the store still holds the old value, so a listener that calls GetExtraLives
    // here gets the count without this battery.
    if (old == 0 && value && PlayerData::EventNewMaxLifeAdded.HasListeners()) PlayerData::EventNewMaxLifeAdded.Raise();
    EncryptedPlayerPrefs::SetInt(key, value ? 1 : 0);
}
} // namespace

// The value itself stays the same; only its check entries are renewed. The kind must be the type
// the key was stored with, since it selects both the store read and the text that is signed.
void PlayerData::ConvertToEncryptedPlayerPrefs(const std::string& key, EKEY_TYPE kind) {
    // Without this exit a missing key would be written as 0 or an empty string, and HasKey would
    // report it as stored from then on.
    if (!Prefs::HasKey(key)) return;
    switch (kind) {
        case EKEY_TYPE::STRING: {
            const std::string value = Prefs::GetString(key, "");
            if (!EncryptedPlayerPrefs::CheckEncryption(key, "string", value))
                EncryptedPlayerPrefs::SetString(key, value);
            break;
        }
        case EKEY_TYPE::INT: {
            const int value = Prefs::GetInt(key, 0);
            if (!EncryptedPlayerPrefs::CheckEncryption(key, "int", EncryptedPlayerPrefs::IntText(value)))
                EncryptedPlayerPrefs::SetInt(key, value);
            break;
        }
        case EKEY_TYPE::FLOAT: {
            const float value = Prefs::GetFloat(key, 0.0f);
            if (!EncryptedPlayerPrefs::CheckEncryption(key, "float", EncryptedPlayerPrefs::FloatText(value)))
                EncryptedPlayerPrefs::SetFloat(key, value);
            break;
        }
    }
}

std::string PlayerData::CurrentEpisodeFile() {
    ConvertToEncryptedPlayerPrefs("CurrentEpisodeFile", EKEY_TYPE::STRING);
    return EncryptedPlayerPrefs::GetString("CurrentEpisodeFile", "");
}

void PlayerData::CurrentEpisodeFile(const std::string& value) {
    ConvertToEncryptedPlayerPrefs("CurrentEpisodeFile", EKEY_TYPE::STRING);
    engine::Debug::Log("CurrentEpisodeFile SET: " + value);
    EncryptedPlayerPrefs::SetString("CurrentEpisodeFile", value);
}

int PlayerData::PlayerEpisodeProgress() {
    ConvertToEncryptedPlayerPrefs("PlayerEpisodeProgress", EKEY_TYPE::INT);
    return EncryptedPlayerPrefs::GetInt("PlayerEpisodeProgress", 0);
}

// Order matters: the progress is stored and the menu animation flag reset before the event, so
// listeners see both new states. Setting an unchanged value still resets the flag and raises the
// event.
void PlayerData::PlayerEpisodeProgress(int value) {
    ConvertToEncryptedPlayerPrefs("PlayerEpisodeProgress", EKEY_TYPE::INT);
    engine::Debug::Log("PlayerEpisodeProgress SET: " + std::to_string(value));
    EncryptedPlayerPrefs::SetInt("PlayerEpisodeProgress", value);
    ShowedPlayerEpisodeProgressUnlockAnimOnMenu(false);
    if (onPlayerEpisodeProgressChange.HasListeners()) onPlayerEpisodeProgressChange.Raise();
}

int PlayerData::LastMenuPlayerEpisodeProgress() {
    ConvertToEncryptedPlayerPrefs("LastMenuPlayerEpisodeProgress", EKEY_TYPE::INT);
    return EncryptedPlayerPrefs::GetInt("LastMenuPlayerEpisodeProgress", 0);
}

void PlayerData::LastMenuPlayerEpisodeProgress(int value) {
    ConvertToEncryptedPlayerPrefs("LastMenuPlayerEpisodeProgress", EKEY_TYPE::INT);
    EncryptedPlayerPrefs::SetInt("LastMenuPlayerEpisodeProgress", value);
}

bool PlayerData::BatteryCollectedEpisode4() { return ReadCheckedBool("BatteryCollectedEpisode4"); }
void PlayerData::BatteryCollectedEpisode4(bool value) { WriteBattery("BatteryCollectedEpisode4", value); }
bool PlayerData::BatteryCollectedEpisode6() { return ReadCheckedBool("BatteryCollectedEpisode6"); }
void PlayerData::BatteryCollectedEpisode6(bool value) { WriteBattery("BatteryCollectedEpisode6", value); }

bool PlayerData::PlayerInvulnerable() {
    ConvertToEncryptedPlayerPrefs("PlayerInvulnerable", EKEY_TYPE::INT);
    // Read straight from the store, so the check result has no say in the answer.
    return Prefs::GetInt("PlayerInvulnerable", 0) == 1;
}

void PlayerData::PlayerInvulnerable(bool value) {
    ConvertToEncryptedPlayerPrefs("PlayerInvulnerable", EKEY_TYPE::INT);
    // Writes the value alone. After a change from 0 to 1 the check entry still belongs to 0, until
    // the next access runs the conversion and signs the 1.
    WriteBool("PlayerInvulnerable", value);
}

// A missing flag counts as true. The progress is read only when the flag is true, and that read
// can itself write to the store through the conversion.
bool PlayerData::IsFirstTimePlaying() { return ReadBool("IsFirstTimePlaying", true) && PlayerEpisodeProgress() == 0; }
void PlayerData::IsFirstTimePlaying(bool value) { WriteBool("IsFirstTimePlaying", value); }

bool PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu() {
    return ReadBool("ShowedPlayerEpisodeProgressUnlockAnimOnMenu", false);
}
void PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu(bool value) {
    WriteBool("ShowedPlayerEpisodeProgressUnlockAnimOnMenu", value);
}

int PlayerData::TargetFramerate() { return Prefs::GetInt("TargetFramerate", 60); }
void PlayerData::TargetFramerate(int value) { Prefs::SetInt("TargetFramerate", value); }

bool PlayerData::Debug_ShowDebugConsole() { return ReadBool("Debug_ShowDebugConsole", true); }
void PlayerData::Debug_ShowDebugConsole(bool value) { WriteBool("Debug_ShowDebugConsole", value); }

PlayerData::E_DEBUG_INFO PlayerData::Debug_DebugInfoType() {
    return static_cast<E_DEBUG_INFO>(Prefs::GetInt("Debug_DebugInfoType", 0));
}

void PlayerData::Debug_DebugInfoType(E_DEBUG_INFO value) {
    Prefs::SetInt("Debug_DebugInfoType", static_cast<int>(value));
    // The debug overlay, when it exists, switches at once.
    const auto& live = LiveValues();
    // Uses find so that a lookup adds no entry to the table. The test of write is needed because
    // an entry may supply only read, and calling an empty std::function throws.
    if (const auto it = live.find("Debug_DebugInfoType"); it != live.end() && it->second.write)
        it->second.write(static_cast<float>(value));
}

bool PlayerData::ShowDebugTouch() { return ReadBool("ShowDebugTouch", true); }
void PlayerData::ShowDebugTouch(bool value) { WriteBool("ShowDebugTouch", value); }
bool PlayerData::HasRegisteredNotifications1() { return ReadBool("HasRegisteredNotifications1", false); }
void PlayerData::HasRegisteredNotifications1(bool value) { WriteBool("HasRegisteredNotifications1", value); }
bool PlayerData::HasRegisteredNotifications2() { return ReadBool("HasRegisteredNotifications2", false); }
void PlayerData::HasRegisteredNotifications2(bool value) { WriteBool("HasRegisteredNotifications2", value); }
bool PlayerData::HasRegisteredNotifications3() { return ReadBool("HasRegisteredNotifications3", false); }
void PlayerData::HasRegisteredNotifications3(bool value) { WriteBool("HasRegisteredNotifications3", value); }
bool PlayerData::QuorilGunUnlocked() { return ReadBool("QuorilGunUnlocked", false); }
void PlayerData::QuorilGunUnlocked(bool value) { WriteBool("QuorilGunUnlocked", value); }
std::string PlayerData::GameVersion() { return Prefs::GetString("GameVersion", "0.0.1"); }
void PlayerData::GameVersion(const std::string& value) { Prefs::SetString("GameVersion", value); }
bool PlayerData::HasPassed360Menu() { return ReadBool("HasPassed360Menu", false); }
void PlayerData::HasPassed360Menu(bool value) { WriteBool("HasPassed360Menu", value); }

// Gives 0 to 2, computed afresh from the store on each call.
int PlayerData::GetExtraLives() { return (BatteryCollectedEpisode4() ? 1 : 0) + (BatteryCollectedEpisode6() ? 1 : 0); }

// A local static is built on first use, so a component can register at any time, even during
// static initialisation. The table lives in memory only and is not saved.
std::map<std::string, PlayerData::LiveValue>& PlayerData::LiveValues() {
    static std::map<std::string, LiveValue> live;
    return live;
}

// A second registration under the same key replaces the first.
void PlayerData::SetLiveValue(const std::string& key, LiveValue live) { LiveValues()[key] = std::move(live); }
// Erasing an unknown key does nothing. An entry has to go before whatever its functions refer to
// is destroyed, as later reads and writes would still call them.
void PlayerData::ClearLiveValue(const std::string& key) { LiveValues().erase(key); }

// Once a key is stored it hides the component's own value: with 5 stored and 8 live the result is
// 5, and 8 only after the key is deleted.
float PlayerData::ReadOverride(const std::string& key, float fallback) {
    if (Prefs::HasKey(key)) return Prefs::GetFloat(key, fallback);
    const auto& live = LiveValues();
    if (const auto it = live.find(key); it != live.end() && it->second.read) return it->second.read();
    return fallback;
}

// The value is stored even when no component is registered, so later reads still find it.
void PlayerData::WriteOverride(const std::string& key, float value) {
    Prefs::SetFloat(key, value);
    const auto& live = LiveValues();
    if (const auto it = live.find(key); it != live.end() && it->second.write) it->second.write(value);
}

float PlayerData::ScanningAreaNeeded() { return ReadOverride("ScanningAreaNeeded", -1000.0f); }
void PlayerData::ScanningAreaNeeded(float value) { WriteOverride("ScanningAreaNeeded", value); }

int PlayerData::QuorilGun_Damage() {
    // This key is stored as an int, so it is read here with GetInt. ReadOverride, which reads
    // floats, is reached only when the key is missing and then serves just the live value or the
    // fallback.
    if (Prefs::HasKey("QuorilGun_Damage")) return Prefs::GetInt("QuorilGun_Damage", -1);
    // The cast cuts off the fraction, so a live 12.7 reads as 12.
    return static_cast<int>(ReadOverride("QuorilGun_Damage", -1.0f));
}

void PlayerData::QuorilGun_Damage(int value) {
    // Stored as an int to match the getter, which is why WriteOverride, a float writer, is not
    // used.
    Prefs::SetInt("QuorilGun_Damage", value);
    const auto& live = LiveValues();
    if (const auto it = live.find("QuorilGun_Damage"); it != live.end() && it->second.write)
        it->second.write(static_cast<float>(value));
}

// The float override keys, each with its fallback for when neither the store nor a live component has a value.
#define NAURO_FLOAT_OVERRIDE(Key, Fallback)                                                                            \
    float PlayerData::Key() { return ReadOverride(#Key, Fallback); }                                                   \
    void PlayerData::Key(float value) { WriteOverride(#Key, value); }

// Each line defines a getter and a setter whose store key is the method's own name. Renaming one
// therefore changes its key, and values saved or components registered under the old name are no
// longer found.
NAURO_FLOAT_OVERRIDE(QuorilGun_TimeToOverheat, -1.0f)
NAURO_FLOAT_OVERRIDE(QuorilGun_HeatDecreaseRate, -1.0f)
NAURO_FLOAT_OVERRIDE(QuorilGun_OverHeatCooldown, -1.0f)
NAURO_FLOAT_OVERRIDE(QuorilGun_ChargeTimeToShootBeam, -1.0f)
NAURO_FLOAT_OVERRIDE(QuorilGun_PushBackForce, 0.0f)
NAURO_FLOAT_OVERRIDE(QuorilGun_ShakeFrequency, 0.0f)
NAURO_FLOAT_OVERRIDE(QuorilGun_MaxAngularShake, 0.0f)
NAURO_FLOAT_OVERRIDE(QuorilGun_MaxTranslationShake, 0.0f)
NAURO_FLOAT_OVERRIDE(RankMeter_MeterIncreaseFillSpeed, -1000.0f)
NAURO_FLOAT_OVERRIDE(RankMeter_MeterDecreaseFillSpeed, -1000.0f)
NAURO_FLOAT_OVERRIDE(RankMeter_ThresholdTimeBeforeResetting, -1000.0f)

#undef NAURO_FLOAT_OVERRIDE
