/*
 * Runs SetupObject, which prepares project files for a chosen store, on a throwaway project folder
 * and compares the resulting files in full. The fixture writes three small settings files, and a
 * test then picks a platform, runs the setup and reads back the files, the report text and the
 * log. Comparing whole files shows that the edited lines changed and that the rest stayed as it
 * was. Further tests cover rejected input, the keystore password and the folder helpers that
 * delete and copy trees.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "device/common/Files.h"
#include "game/framework/SetupObject.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Platform = SetupObject::SETUP_PLATFORM;

// The numbered lines are symbol slots, and a setup replaces only those of its own platform. The
// last line holds \"7:\" outside the symbols block on purpose, so an edit that merely searches for
// the slot number would damage it and fail the comparison.
const char* kProjectSettings = "PlayerSettings:\n"
                               "  productName: Nauro\n"
                               "  showSplashScreen: 1\n"
                               "  scriptingDefineSymbols:\n"
                               "    1: OLD_ONE\n"
                               "    4: OLD_IOS\n"
                               "    7: OLD_ANDROID\n"
                               "    14: OLD_WP\n"
                               "  stripLevel: 0\n"
                               "  bundleComment: release 7: final\n";
// Both services have an identical \"enabled\" line, so the edit has to find the one under
// analyticsService. Changing the first match would switch the crash service instead.
const char* kServices = "ServicesSettings:\n"
                        "  crashService:\n"
                        "    enabled: 1\n"
                        "  analyticsService:\n"
                        "    enabled: 0\n";
// Starts with the debug flag at 1 and a target SDK present, so that both PlayPhone edits leave a
// visible trace.
const char* kManifest = "<manifest>\n"
                        "  <uses-sdk android:minSdkVersion=\"9\" android:targetSdkVersion=\"14\" />\n"
                        "  <meta-data android:name=\"PLAYPHONE_DEBUG\" android:value=\"1\" />\n"
                        "</manifest>\n";

class SetupObjectTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test programs run side by side (several checkouts, say) out of each other's folders.
        root =
            fs::temp_directory_path() / ("nauro-setup-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run with the same process id and test name may have
        // left behind.
        fs::remove_all(root);
        Write(SetupObject::kProjectSettingsFile, kProjectSettings);
        Write(SetupObject::kServicesSettingsFile, kServices);
        Write(SetupObject::kAndroidManifestFile, kManifest);
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineTest::TearDown();
    }
    // An empty string from the write means success, and other text is shown in the failure. The
    // fatal check leaves only this helper, so the calling test carries on.
    void Write(const fs::path& relative, const std::string& contents) {
        ASSERT_EQ(device::WriteFileAtomically(root / relative, contents), "");
    }
    // A missing or unreadable file gives a marker text, which keeps it distinct from a file that
    // exists but is empty.
    std::string Read(const fs::path& relative) { return device::ReadWholeFile(root / relative).value_or("<none>"); }

    fs::path root;
};

TEST_F(SetupObjectTest, EachStoreWritesItsSymbolSlotsSplashFlagAnalyticsAndReport) {
    // One store and what its setup should leave behind. The symbol lines are compared in order:
    // the slots written by the setup come first, followed by the old slots it left alone.
    struct Case {
        Platform platform;
        std::string symbolLines; // the symbols block as written
        std::string splash;
        std::string analytics;
        std::string reportStart;
    };
    const std::string others1 = "    1: OLD_ONE\n";
    // For symbols \"A;B\" with the no-bundles option, Google Play turns slot 7 into
    // \"A;B;USING_LOCAL_BUNDLES\" and keeps 1, 4 and 14. Aptoide puts its own symbol in between,
    // iOS uses slot 4, and WP fills both 14 and 15 although the file had no slot 15. WP is also
    // the one case that keeps the splash screen, and Amazon the one that leaves analytics off.
    const Case cases[] = {
        {Platform::GOOGLE_PLAY, "    7: A;B;USING_LOCAL_BUNDLES\n    1: OLD_ONE\n    4: OLD_IOS\n    14: OLD_WP\n", "0",
         "1", "--- GooglePlay ---\n--- Setting GooglePlay Scripting Symbols ---\n"},
        {Platform::APTOIDE,
         "    7: A;B;APTOIDE_STORE;USING_LOCAL_BUNDLES\n    1: OLD_ONE\n    4: OLD_IOS\n    14: OLD_WP\n", "0", "1",
         "--- Aptoide ---\n"},
        {Platform::AMAZON, "    7: A;B;USING_LOCAL_BUNDLES\n    1: OLD_ONE\n    4: OLD_IOS\n    14: OLD_WP\n", "0", "0",
         "--- Amazon ---\n"},
        {Platform::iOS, "    4: A;B;USING_LOCAL_BUNDLES\n    1: OLD_ONE\n    7: OLD_ANDROID\n    14: OLD_WP\n", "0",
         "1", "--- iOS ---\n--- Setting iOS Scripting Symbols ---\n"},
        {Platform::WP,
         "    14: A;B;USING_LOCAL_BUNDLES\n    15: A;B;USING_LOCAL_BUNDLES\n    1: OLD_ONE\n    4: OLD_IOS\n    7: "
         "OLD_ANDROID\n",
         "1", "1", "--- WP ---\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SetupObject::PlatformName(c.platform));
        // Both settings files are reset for each store, since the previous setup has changed them.
        // The manifest is not reset, so the check at the end of the loop would also notice an edit
        // made by an earlier store.
        Write(SetupObject::kProjectSettingsFile, kProjectSettings);
        Write(SetupObject::kServicesSettingsFile, kServices);
        SetupObject tool(root);
        tool.ProjectSymbols("A;B");
        tool.NoBundles(true);
        tool.platform = c.platform;
        ASSERT_TRUE(tool.Setup()) << tool.text;
        EXPECT_EQ(Read(SetupObject::kProjectSettingsFile), "PlayerSettings:\n"
                                                           "  productName: Nauro\n"
                                                           "  showSplashScreen: " +
                                                               c.splash +
                                                               "\n"
                                                               "  scriptingDefineSymbols:\n" +
                                                               c.symbolLines +
                                                               "  stripLevel: 0\n"
                                                               "  bundleComment: release 7: final\n");
        EXPECT_EQ(Read(SetupObject::kServicesSettingsFile), "ServicesSettings:\n"
                                                            "  crashService:\n"
                                                            "    enabled: 1\n"
                                                            "  analyticsService:\n"
                                                            "    enabled: " +
                                                                c.analytics + "\n");
        EXPECT_TRUE(tool.text.starts_with(c.reportStart)) << tool.text;
        EXPECT_TRUE(tool.text.ends_with("\n *<*<*<*<*< Setup DONE >*>*>*>*>*")) << tool.text;
        EXPECT_TRUE(log.Contains(tool.text));
        EXPECT_EQ(Read(SetupObject::kAndroidManifestFile), kManifest) << "only the PlayPhone setup edits it";
    }
}

TEST_F(SetupObjectTest, WithoutNoBundlesTheSymbolsAreWrittenAlone) {
    SetupObject tool(root);
    tool.ProjectSymbols("ONLY");
    ASSERT_TRUE(tool.GooglePlay_Setup());
    // The line breaks on both sides make this match the whole line, so an extra symbol after ONLY
    // would fail.
    EXPECT_NE(Read(SetupObject::kProjectSettingsFile).find("\n    7: ONLY\n"), std::string::npos);
    EXPECT_EQ(tool.platform, Platform::GOOGLE_PLAY);
}

TEST_F(SetupObjectTest, PlayPhoneSetsTheDebugFlagByModeAndDropsTheOldTargetSdk) {
    // The mode decides the flag: Store writes 0 and Development writes 1. As the manifest starts
    // at 1, the Store run proves that the value is really rewritten.
    for (const auto& [mode, flag] : {std::pair<std::string, std::string>{"Store", "0"}, {"Development", "1"}}) {
        Write(SetupObject::kAndroidManifestFile, kManifest);
        SetupObject tool("Nauro", "1.2", mode, false, {}, {}, false, "", "", "");
        // This constructor takes the build details but no folder, so the project path has to be
        // set before the setup can find its files.
        tool.ProjectPath(root);
        tool.platform = Platform::PLAYPHONE;
        ASSERT_TRUE(tool.Setup()) << tool.text;
        EXPECT_EQ(Read(SetupObject::kAndroidManifestFile),
                  "<manifest>\n"
                  "  <uses-sdk android:minSdkVersion=\"9\" />\n"
                  "  <meta-data android:name=\"PLAYPHONE_DEBUG\" android:value=\"" +
                      flag + "\" />\n</manifest>\n");
        EXPECT_EQ(Read(SetupObject::kServicesSettingsFile), kServices) << "PlayPhone leaves analytics alone";
        EXPECT_EQ(tool.ProjectFileName(), "Nauro_PLAYPHONE_" + mode);
    }
}

TEST_F(SetupObjectTest, AWebSetupLeavesEveryFileAlone) {
    SetupObject tool(root);
    tool.ProjectSymbols("A");
    tool.platform = Platform::WEB;
    ASSERT_TRUE(tool.Setup());
    EXPECT_EQ(Read(SetupObject::kProjectSettingsFile), kProjectSettings);
    EXPECT_EQ(Read(SetupObject::kServicesSettingsFile), kServices);
    EXPECT_TRUE(tool.text.ends_with("Setup DONE >*>*>*>*>*"));
}

TEST_F(SetupObjectTest, BadInputIsAClearErrorAndLeavesTheFilesWhole) {
    SetupObject tool(root);
    // The line break would turn one symbols value into two lines of the settings file, the second
    // one setting the splash flag. The setup must refuse it before writing, so the file has to
    // equal the original.
    tool.ProjectSymbols("A\n  showSplashScreen: 1");
    EXPECT_FALSE(tool.GooglePlay_Setup());
    EXPECT_NE(tool.text.find("ERROR: the scripting symbols hold a control character"), std::string::npos);
    EXPECT_EQ(Read(SetupObject::kProjectSettingsFile), kProjectSettings);

    // A folder that does not exist makes the first read fail, which must reach the caller as
    // false, the report as text and the log as an error.
    SetupObject missing(root / "nowhere");
    EXPECT_FALSE(missing.iOS_Setup());
    EXPECT_NE(missing.text.find("ERROR: could not read"), std::string::npos);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ERROR: could not read"));
}

TEST_F(SetupObjectTest, TheKeystorePasswordIsNeverInTheReportOrTheLog) {
    // The password remains readable through its getter, so the checks that follow are about copies
    // of it leaking into the report, the log or the settings files.
    SetupObject tool("Nauro", "1.0", "Store", true, {}, {}, true, "builder", "s3cret-pass", "/keys/release.ks");
    tool.ProjectPath(root);
    ASSERT_TRUE(tool.GooglePlay_Setup());
    EXPECT_EQ(tool.KeystorePassword(), "s3cret-pass");
    EXPECT_EQ(tool.text.find("s3cret-pass"), std::string::npos);
    EXPECT_FALSE(log.Contains("s3cret-pass"));
    for (const char* f : {SetupObject::kProjectSettingsFile, SetupObject::kServicesSettingsFile})
        EXPECT_EQ(Read(f).find("s3cret-pass"), std::string::npos);
}

TEST_F(SetupObjectTest, ClearSubdirectoryRemovesEmptyTreesBottomUpWithTheirMetaFiles) {
    // Deeper holds nothing but a .DS_Store file, which does not count as content. Once Deeper and
    // its meta file are gone, Empty is empty too and can go, which works only if the deepest
    // folders are handled first. Kept stays because of its asset, yet loses its empty subfolder.
    Write("content/Empty/Deeper/.DS_Store", "");
    Write("content/Empty/Deeper.meta", "");
    Write("content/Empty.meta", "");
    Write("content/Kept/asset.json", "{}");
    Write("content/Kept.meta", "");
    fs::create_directories(root / "content/Kept/Hollow");
    SetupObject tool(root);
    tool.Clear_Folders();
    EXPECT_FALSE(fs::exists(root / "content/Empty"));
    EXPECT_FALSE(fs::exists(root / "content/Empty.meta"));
    EXPECT_TRUE(fs::exists(root / "content/Kept/asset.json"));
    EXPECT_TRUE(fs::exists(root / "content/Kept.meta"));
    EXPECT_FALSE(fs::exists(root / "content/Kept/Hollow"));
}

TEST_F(SetupObjectTest, DeleteNeverFollowsALinkOutOfTheTreeAndCopyNeverOverwrites) {
    Write("outside/precious.txt", "keep");
    Write("doomed/a/file.txt", "x");
    // The link sits inside the tree to be deleted but points outside it. Only the link itself may
    // go; following it would delete precious.txt.
    fs::create_directory_symlink(root / "outside", root / "doomed/a/link");
    SetupObject tool(root);
    tool.Delete_Subdirectory(root / "doomed");
    EXPECT_FALSE(fs::exists(root / "doomed"));
    EXPECT_EQ(Read("outside/precious.txt"), "keep");

    Write("src/one.txt", "new");
    Write("src/sub/two.txt", "two");
    // The same name exists on both sides, so the copy must keep the old text, still carry on into
    // the subfolder and create dst/sub.
    Write("dst/one.txt", "old");
    tool.DirectoryCopy(root / "src", root / "dst");
    EXPECT_EQ(Read("dst/one.txt"), "old");
    EXPECT_EQ(Read("dst/sub/two.txt"), "two");
}

} // namespace
