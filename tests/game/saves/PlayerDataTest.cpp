/*
 * Pins down how player data is stored, read back and guarded, by calling the PlayerData accessors
 * and then looking at the raw keys they leave in Prefs. A guarded value is accompanied by a digest
 * and a salt index, written by EncryptedPlayerPrefs, and the PlayerData getters of such values
 * renew a digest that does not match before they read. Tests on the fixture start with an
 * in-memory store; the last one switches to a file and back. The event lists and the table of live
 * values are static state, so whatever a test registers there must be removed before the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "device/prefs/Prefs.h"
#include "game/saves/EncryptedPlayerPrefs.h"
#include "game/saves/PlayerData.h"
#include "game/services/BEncode.h"
#include "support/EngineTest.h"

namespace {

using device::Prefs;

class PlayerDataTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::UseInMemory();
    }
    void TearDown() override {
        // Handlers added by the tests capture their local variables by reference. The lists are
        // static and outlive the test, so a later setter would otherwise call into dead variables.
        PlayerData::EventNewMaxLifeAdded.Clear();
        PlayerData::onPlayerEpisodeProgressChange.Clear();
        EngineTest::TearDown();
    }
    static bool IsDigest(const std::string& s) {
        return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
    }
};

TEST(BEncode, Md5AndBase64OfUtf8Text) {
    EXPECT_EQ(BEncode::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(BEncode::MD5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(BEncode::MD5("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
    EXPECT_EQ(BEncode::Base64(""), "");
    EXPECT_EQ(BEncode::Base64("Man"), "TWFu");
    EXPECT_EQ(BEncode::Base64("Ma"), "TWE=");
    EXPECT_EQ(BEncode::Base64("\xC3\xA9"), "w6k=");
}

TEST_F(PlayerDataTest, FreshInstallDefaults) {
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "");
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 0);
    EXPECT_EQ(PlayerData::LastMenuPlayerEpisodeProgress(), 0);
    EXPECT_FALSE(PlayerData::BatteryCollectedEpisode4());
    EXPECT_FALSE(PlayerData::BatteryCollectedEpisode6());
    EXPECT_FALSE(PlayerData::PlayerInvulnerable());
    // True on an empty store, because a missing flag counts as set and the progress is still 0.
    EXPECT_TRUE(PlayerData::IsFirstTimePlaying());
    EXPECT_FALSE(PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu());
    EXPECT_EQ(PlayerData::TargetFramerate(), 60);
    EXPECT_TRUE(PlayerData::Debug_ShowDebugConsole());
    EXPECT_EQ(PlayerData::Debug_DebugInfoType(), PlayerData::E_DEBUG_INFO::ALL);
    EXPECT_TRUE(PlayerData::ShowDebugTouch());
    EXPECT_FALSE(PlayerData::HasRegisteredNotifications1());
    EXPECT_FALSE(PlayerData::HasRegisteredNotifications2());
    EXPECT_FALSE(PlayerData::HasRegisteredNotifications3());
    EXPECT_FALSE(PlayerData::QuorilGunUnlocked());
    EXPECT_EQ(PlayerData::GameVersion(), "0.0.1");
    EXPECT_FALSE(PlayerData::HasPassed360Menu());
    EXPECT_EQ(PlayerData::GetExtraLives(), 0);
    // Overrides with no key and no live component: the fixed fallbacks.
    EXPECT_EQ(PlayerData::ScanningAreaNeeded(), -1000.0f);
    EXPECT_EQ(PlayerData::QuorilGun_Damage(), -1);
    EXPECT_EQ(PlayerData::QuorilGun_TimeToOverheat(), -1.0f);
    EXPECT_EQ(PlayerData::QuorilGun_HeatDecreaseRate(), -1.0f);
    EXPECT_EQ(PlayerData::QuorilGun_OverHeatCooldown(), -1.0f);
    EXPECT_EQ(PlayerData::QuorilGun_ChargeTimeToShootBeam(), -1.0f);
    EXPECT_EQ(PlayerData::QuorilGun_PushBackForce(), 0.0f);
    EXPECT_EQ(PlayerData::QuorilGun_ShakeFrequency(), 0.0f);
    EXPECT_EQ(PlayerData::QuorilGun_MaxAngularShake(), 0.0f);
    EXPECT_EQ(PlayerData::QuorilGun_MaxTranslationShake(), 0.0f);
    EXPECT_EQ(PlayerData::RankMeter_MeterIncreaseFillSpeed(), -1000.0f);
    EXPECT_EQ(PlayerData::RankMeter_MeterDecreaseFillSpeed(), -1000.0f);
    EXPECT_EQ(PlayerData::RankMeter_ThresholdTimeBeforeResetting(), -1000.0f);
    // Reading defaults writes nothing.
    EXPECT_FALSE(Prefs::HasKey("PlayerEpisodeProgress"));
    EXPECT_FALSE(Prefs::HasKey("TargetFramerate"));
}

TEST_F(PlayerDataTest, EveryBoolIsStoredAsOneOrZero) {
    // Getter and setter are overloads of one name; the types of these two fields pick the right
    // one when the table takes the address.
    struct BoolKey {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const BoolKey keys[] = {
        {"BatteryCollectedEpisode4", &PlayerData::BatteryCollectedEpisode4, &PlayerData::BatteryCollectedEpisode4},
        {"BatteryCollectedEpisode6", &PlayerData::BatteryCollectedEpisode6, &PlayerData::BatteryCollectedEpisode6},
        {"PlayerInvulnerable", &PlayerData::PlayerInvulnerable, &PlayerData::PlayerInvulnerable},
        {"IsFirstTimePlaying", &PlayerData::IsFirstTimePlaying, &PlayerData::IsFirstTimePlaying},
        {"ShowedPlayerEpisodeProgressUnlockAnimOnMenu", &PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu,
         &PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu},
        {"Debug_ShowDebugConsole", &PlayerData::Debug_ShowDebugConsole, &PlayerData::Debug_ShowDebugConsole},
        {"ShowDebugTouch", &PlayerData::ShowDebugTouch, &PlayerData::ShowDebugTouch},
        {"HasRegisteredNotifications1", &PlayerData::HasRegisteredNotifications1,
         &PlayerData::HasRegisteredNotifications1},
        {"HasRegisteredNotifications2", &PlayerData::HasRegisteredNotifications2,
         &PlayerData::HasRegisteredNotifications2},
        {"HasRegisteredNotifications3", &PlayerData::HasRegisteredNotifications3,
         &PlayerData::HasRegisteredNotifications3},
        {"QuorilGunUnlocked", &PlayerData::QuorilGunUnlocked, &PlayerData::QuorilGunUnlocked},
        {"HasPassed360Menu", &PlayerData::HasPassed360Menu, &PlayerData::HasPassed360Menu},
    };
    // IsFirstTimePlaying also depends on the progress. It behaves like a plain flag here because
    // no progress is stored.
    for (const BoolKey& k : keys) {
        SCOPED_TRACE(k.key);
        k.set(true);
        // -7 is neither 0 nor 1, so a key the setter failed to write cannot pass either check.
        EXPECT_EQ(Prefs::GetInt(k.key, -7), 1);
        EXPECT_TRUE(k.get());
        k.set(false);
        EXPECT_EQ(Prefs::GetInt(k.key, -7), 0);
        EXPECT_FALSE(k.get());
        // Only exactly 1 is true.
        Prefs::SetInt(k.key, 2);
        EXPECT_FALSE(k.get());
    }
}

TEST_F(PlayerDataTest, CheckEntriesAreWrittenAndVerified) {
    PlayerData::PlayerEpisodeProgress(3);
    const std::string check = Prefs::GetString("PlayerEpisodeProgress_encryption_check");
    EXPECT_TRUE(IsDigest(check)) << check;
    // The salt is chosen from three and its index is stored beside the digest, so that the check
    // can be computed again later; valid indices are 0 to 2.
    const int salt = Prefs::GetInt("PlayerEpisodeProgress_used_key", -1);
    EXPECT_GE(salt, 0);
    EXPECT_LT(salt, 3);
    // The digest covers the type name as well as the value's text: with 3 stored as int, both a 4
    // and the string form of 3 fail.
    EXPECT_TRUE(EncryptedPlayerPrefs::CheckEncryption("PlayerEpisodeProgress", "int", "3"));
    EXPECT_FALSE(EncryptedPlayerPrefs::CheckEncryption("PlayerEpisodeProgress", "int", "4"));
    EXPECT_FALSE(EncryptedPlayerPrefs::CheckEncryption("PlayerEpisodeProgress", "string", "3"));

    PlayerData::CurrentEpisodeFile("Episode 2");
    EXPECT_TRUE(EncryptedPlayerPrefs::CheckEncryption("CurrentEpisodeFile", "string", "Episode 2"));
    EXPECT_TRUE(log.Contains("CurrentEpisodeFile SET: Episode 2"));
    EXPECT_TRUE(log.Contains("PlayerEpisodeProgress SET: 3"));

    // A direct guarded read refuses a value whose check does not hold, silently.
    Prefs::SetInt("PlayerEpisodeProgress", 6);
    log.Clear();
    EXPECT_EQ(EncryptedPlayerPrefs::GetInt("PlayerEpisodeProgress", -5), -5);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("Nothing", "dflt"), "dflt");

    // Deleting a guarded key removes its check entries.
    EncryptedPlayerPrefs::DeleteKey("PlayerEpisodeProgress");
    EXPECT_FALSE(Prefs::HasKey("PlayerEpisodeProgress"));
    EXPECT_FALSE(Prefs::HasKey("PlayerEpisodeProgress_encryption_check"));
    EXPECT_FALSE(Prefs::HasKey("PlayerEpisodeProgress_used_key"));
}

TEST_F(PlayerDataTest, FloatValuesAreSignedAsWholeThousandths) {
    // The check text is the value times 1000, rounded down: 1.2345 gives 1234.5 and so 1234, and
    // -0.0005 gives -0.5 and so -1, where cutting off the fraction would give 0. Only this text is
    // rounded; the stored float reads back with its full precision.
    EncryptedPlayerPrefs::SetFloat("F", 1.2345f);
    EXPECT_TRUE(EncryptedPlayerPrefs::CheckEncryption("F", "float", "1234"));
    EXPECT_FLOAT_EQ(EncryptedPlayerPrefs::GetFloat("F", 9.0f), 1.2345f);
    EncryptedPlayerPrefs::SetFloat("F", -0.0005f);
    EXPECT_TRUE(EncryptedPlayerPrefs::CheckEncryption("F", "float", "-1"));
    EXPECT_EQ(EncryptedPlayerPrefs::FloatText(0.0f), "0");
    EXPECT_EQ(EncryptedPlayerPrefs::FloatText(-0.0f), "0");
    // 3e30 times 1000 is 3e33, a number of 34 digits and far above what a 64-bit integer holds.
    EXPECT_EQ(EncryptedPlayerPrefs::FloatText(3e30f).size(), 34u) << "no integer overflow for huge values";
    EXPECT_EQ(EncryptedPlayerPrefs::IntText(-12), "-12");
}

// The getters run the conversion step before the guarded read. It compares the entry with the
// current value and signs again on a mismatch, which is why these reads return the stored value
// while the direct guarded read in the check-entry test returns its default.
TEST_F(PlayerDataTest, TheConversionStepRenewsAMismatchedEntrySoHandEditsAreAccepted) {
    // Progress stored by hand, without check entries: read as stored, and signed from then on.
    Prefs::SetInt("PlayerEpisodeProgress", 2);
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 2);
    EXPECT_TRUE(EncryptedPlayerPrefs::CheckEncryption("PlayerEpisodeProgress", "int", "2"));

    // A signed value edited by hand is re-signed before the read as well.
    Prefs::SetInt("PlayerEpisodeProgress", 5);
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 5);

    // A salt index outside the table is a mismatch, renewed like any other.
    Prefs::SetInt("PlayerEpisodeProgress_used_key", 7);
    EXPECT_FALSE(EncryptedPlayerPrefs::CheckEncryption("PlayerEpisodeProgress", "int", "5"));
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 5);
    EXPECT_LT(Prefs::GetInt("PlayerEpisodeProgress_used_key"), 3);
    Prefs::SetInt("PlayerEpisodeProgress_used_key", -1);
    EXPECT_FALSE(EncryptedPlayerPrefs::CheckEncryption("PlayerEpisodeProgress", "int", "5"));

    // A missing key is left alone: nothing is written.
    PlayerData::ConvertToEncryptedPlayerPrefs("LastMenuPlayerEpisodeProgress", PlayerData::EKEY_TYPE::INT);
    EXPECT_FALSE(Prefs::HasKey("LastMenuPlayerEpisodeProgress_encryption_check"));

    // The invulnerability flag is plain: its setter leaves the entry stale, the next access renews it.
    PlayerData::PlayerInvulnerable(true);
    // The setter stores just the value. The getter's conversion step then writes the entry, so the
    // same check fails before the read and holds after it.
    EXPECT_FALSE(EncryptedPlayerPrefs::CheckEncryption("PlayerInvulnerable", "int", "1"));
    EXPECT_TRUE(PlayerData::PlayerInvulnerable());
    EXPECT_TRUE(EncryptedPlayerPrefs::CheckEncryption("PlayerInvulnerable", "int", "1"));

    // Text values too.
    Prefs::SetString("CurrentEpisodeFile", "Episode 5");
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode 5");
}

TEST_F(PlayerDataTest, ProgressSetterOrderAndEvents) {
    std::vector<std::string> order;
    // Set beforehand, so that the 0 seen by the handler can come only from the progress setter and
    // not from a missing key.
    PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu(true);
    PlayerData::onPlayerEpisodeProgressChange.Add([&] {
        order.push_back("changed: progress " + std::to_string(device::Prefs::GetInt("PlayerEpisodeProgress")) +
                        ", anim flag " + std::to_string(Prefs::GetInt("ShowedPlayerEpisodeProgressUnlockAnimOnMenu")));
    });
    PlayerData::PlayerEpisodeProgress(1);
    // The setter stores the new progress and clears the animation flag first, and raises the
    // change last, so listeners see both already updated.
    EXPECT_EQ(order, (std::vector<std::string>{"changed: progress 1, anim flag 0"}));
}

TEST_F(PlayerDataTest, BatteryPrizesRaiseNewMaxLifeOnceBeforeStoring) {
    std::vector<int> storedWhenRaised;
    PlayerData::EventNewMaxLifeAdded.Add(
        [&] { storedWhenRaised.push_back(Prefs::GetInt("BatteryCollectedEpisode4")); });
    PlayerData::BatteryCollectedEpisode4(true);
    // The flag is already true, so nothing is raised: the event marks the change from false to
    // true, not each call.
    PlayerData::BatteryCollectedEpisode4(true);
    EXPECT_EQ(storedWhenRaised, (std::vector<int>{0})) << "raised once, before the new value is stored";
    EXPECT_EQ(PlayerData::GetExtraLives(), 1);
    PlayerData::BatteryCollectedEpisode6(true);
    EXPECT_EQ(storedWhenRaised.size(), 2u);
    // Extra lives are counted from the two battery flags, so clearing one takes its life away
    // again, and without raising the event.
    EXPECT_EQ(PlayerData::GetExtraLives(), 2);
    PlayerData::BatteryCollectedEpisode6(false);
    EXPECT_EQ(PlayerData::GetExtraLives(), 1);
    EXPECT_EQ(storedWhenRaised.size(), 2u);
}

TEST_F(PlayerDataTest, FirstTimePlayingNeedsTheFlagAndNoProgress) {
    struct Case {
        int storedFlag; // -1: missing
        int progress;
        bool expected;
    };
    // Both conditions must hold: the flag is 1 or missing, and the progress is 0. A missing flag
    // with progress 1 is therefore false, as is a flag of 1 with progress 2.
    const Case cases[] = {{-1, 0, true}, {1, 0, true}, {1, 2, false}, {0, 0, false}, {-1, 1, false}};
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        if (c.storedFlag >= 0) Prefs::SetInt("IsFirstTimePlaying", c.storedFlag);
        if (c.progress) EncryptedPlayerPrefs::SetInt("PlayerEpisodeProgress", c.progress);
        EXPECT_EQ(PlayerData::IsFirstTimePlaying(), c.expected) << c.storedFlag << "/" << c.progress;
    }
}

TEST_F(PlayerDataTest, OverridesReadTheLiveComponentAndWriteThrough) {
    float damage = 12.0f, fill = 0.4f;
    // A live value is a getter and a setter kept under the key's name. Reads take a stored
    // override first, then the live getter, then the fixed fallback; writes go to the store and to
    // the live setter.
    PlayerData::SetLiveValue("QuorilGun_Damage", {[&] { return damage; }, [&](float v) { damage = v; }});
    PlayerData::SetLiveValue("RankMeter_MeterIncreaseFillSpeed", {[&] { return fill; }, [&](float v) { fill = v; }});
    EXPECT_EQ(PlayerData::QuorilGun_Damage(), 12);
    EXPECT_FLOAT_EQ(PlayerData::RankMeter_MeterIncreaseFillSpeed(), 0.4f);
    PlayerData::QuorilGun_Damage(30);
    PlayerData::RankMeter_MeterIncreaseFillSpeed(2.5f);
    EXPECT_EQ(damage, 30.0f);
    EXPECT_EQ(fill, 2.5f);
    EXPECT_EQ(Prefs::GetInt("QuorilGun_Damage"), 30);
    damage = 99.0f;
    EXPECT_EQ(PlayerData::QuorilGun_Damage(), 30) << "a stored override wins over the live value";

    int overlayType = -1;
    // The getter may be null for a key whose live side is only written to. The enum value arrives
    // as a float, and PUZZLES is number 3.
    PlayerData::SetLiveValue("Debug_DebugInfoType", {nullptr, [&](float v) { overlayType = static_cast<int>(v); }});
    PlayerData::Debug_DebugInfoType(PlayerData::E_DEBUG_INFO::PUZZLES);
    EXPECT_EQ(overlayType, 3);

    // The registered functions refer to local variables here, so they are removed before those go
    // out of scope.
    PlayerData::ClearLiveValue("QuorilGun_Damage");
    PlayerData::ClearLiveValue("RankMeter_MeterIncreaseFillSpeed");
    PlayerData::ClearLiveValue("Debug_DebugInfoType");
    Prefs::DeleteAll();
    EXPECT_EQ(PlayerData::QuorilGun_Damage(), -1);
}

TEST_F(PlayerDataTest, ValuesSurviveARestartOfTheStore) {
    const auto file =
        std::filesystem::temp_directory_path() / ("nauro-playerdata-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    ASSERT_TRUE(Prefs::Open(file));
    PlayerData::CurrentEpisodeFile("Episode 3");
    PlayerData::PlayerEpisodeProgress(2);
    PlayerData::BatteryCollectedEpisode4(true);
    PlayerData::TargetFramerate(30);
    // Closing and opening again makes the reads below come from the file rather than from memory.
    Prefs::Close();

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(PlayerData::CurrentEpisodeFile(), "Episode 3");
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 2);
    EXPECT_TRUE(EncryptedPlayerPrefs::CheckEncryption("PlayerEpisodeProgress", "int", "2"));
    EXPECT_TRUE(PlayerData::BatteryCollectedEpisode4());
    EXPECT_EQ(PlayerData::TargetFramerate(), 30);
    Prefs::Close();
    Prefs::UseInMemory();
    // SQLite in write-ahead mode keeps -wal and -shm files beside the database; remove simply
    // returns false for one that does not exist.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
}

} // namespace
