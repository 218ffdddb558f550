#pragma once
// Build-time store set-up: before a build for one store it rewrites the project's settings files (the
// compile-time symbols, the splash-screen flag, the analytics service switch and, for one store, the Android
// manifest), and offers the folder operations the build scripts use. Nothing in the running game calls it;
// `nauroar setup` drives it.
//
// The files it edits, under the project folder, line by line:
//   BuildSettings/ProjectSettings.txt   "  scriptingDefineSymbols:" then one "    <slot>: <symbols>" line per
//                                       platform slot; a "  showSplashScreen: <0|1>" line
//   BuildSettings/ServicesSettings.txt  "  analyticsService:" with "    enabled: <0|1>" on the next line
//   Plugins/Android/AndroidManifest.xml <meta-data android:name="PLAYPHONE_DEBUG" android:value="<0|1>" />
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class SetupObject {
public:
    enum class SETUP_PLATFORM { GOOGLE_PLAY = 0, APTOIDE = 1, AMAZON = 2, PLAYPHONE = 3, iOS = 4, WP = 5, WEB = 6 };

    static constexpr const char* _NO_BUNDLES_SYMBOL = ";USING_LOCAL_BUNDLES";
    static constexpr const char* _APTOIDE_SYMBOL = ";APTOIDE_STORE";
    static constexpr const char* kProjectSettingsFile = "BuildSettings/ProjectSettings.txt";
    static constexpr const char* kServicesSettingsFile = "BuildSettings/ServicesSettings.txt";
    static constexpr const char* kAndroidManifestFile = "Plugins/Android/AndroidManifest.xml";

    // The report of the last setup.
    std::string text;
    SETUP_PLATFORM platform = SETUP_PLATFORM::GOOGLE_PLAY;

    // The project folder is the one holding the content folder.
    SetupObject();
    explicit SetupObject(std::filesystem::path projectPath);
    SetupObject(std::string name, std::string version, std::string mode, bool noBundles,
                std::function<void()> preCallback, std::function<void()> postCallback, bool customKeystore,
                std::string ksUsername, std::string ksPassword, std::string ksPath);
    virtual ~SetupObject() = default;

    const std::string& ProjectName() const { return _projectName; }
    const std::string& ProjectVersion() const { return _projectVersion; }
    const std::string& ProjectMode() const { return _projectMode; }
    const std::filesystem::path& ProjectPath() const { return _projectPath; }
    void ProjectPath(std::filesystem::path path) { _projectPath = std::move(path); }
    // The content folder of the project, which Clear_Folders tidies.
    std::filesystem::path DataFolder() const { return _projectPath / "content"; }
    bool UseCustomKeystore() const { return _useCustomKeystore; }
    const std::string& KeystoreUsername() const { return _ksUsername; }
    // Held for the caller's signing step only: never logged, never written, never in `text`.
    const std::string& KeystorePassword() const { return _ksPassword; }
    const std::string& KeystorePath() const { return _ksPath; }
    const std::function<void()>& PreCallback() const { return _preCallback; }
    const std::function<void()>& PostCallback() const { return _postCallback; }

    void ProjectSymbols(std::string symbols) { _projectSymbols = std::move(symbols); }
    const std::string& ProjectSymbols() const { return _projectSymbols; }
    void NoBundles(bool value) { _noBundles = value; }

    // _projectName + "_" + the platform's name + "_" + _projectMode.
    std::string ProjectFileName() const;
    static const char* PlatformName(SETUP_PLATFORM platform);
    // Runs the setup of `platform`; false (with the reason in `text` and the log) when a file could not be
    // read or written or the symbols are unusable. No file is left half-written.
    bool Setup();

    virtual bool GooglePlay_Setup();
    virtual bool Aptoide_Setup();
    virtual bool Amazon_Setup();
    virtual bool PlayPhone_Setup();
    virtual bool iOS_Setup();
    virtual bool WP_Setup();
    virtual bool Web_Setup();
    virtual void Clear_All() {}

    // Removes the empty folders of the content folder.
    void Clear_Folders();
    // Bottom-up: a folder left with no sub-folders and no files (or only a ".DS_Store") goes, with the
    // "<folder>.meta" beside it.
    void Clear_Subdirectory(const std::filesystem::path& pathDir);
    // Deletes a folder tree; a symbolic link inside it is removed as a link, never followed.
    void Delete_Subdirectory(const std::filesystem::path& pathDir);
    // Copies a folder tree into dest (created when missing) without overwriting files there.
    void DirectoryCopy(const std::filesystem::path& sourceDirName, const std::filesystem::path& destDirName);

private:
    struct StoreSetup {
        const char* name;
        std::vector<int> slots;
        std::string extraSymbol;
        int splashFlag;
        int analytics; // -1 leaves the switch alone
        bool androidManifest;
    };
    bool RunStoreSetup(SETUP_PLATFORM store, const StoreSetup& setup);
    bool RewriteProjectSettings(const StoreSetup& setup);
    bool SetAnalytics(bool enabled);
    bool RewriteAndroidManifest();
    bool Fail(const std::string& why);
    void Finish();

    std::filesystem::path _projectPath;
    std::string _projectName, _projectVersion, _projectMode;
    std::string _projectSymbols;
    bool _noBundles = false;
    bool _useCustomKeystore = false;
    std::string _ksUsername, _ksPassword, _ksPath;
    std::function<void()> _preCallback, _postCallback;
};
