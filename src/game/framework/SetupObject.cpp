/*
 * Prepares a project for one store by editing its text settings files in place. Setup picks the
 * store's method, which hands a small table of values to RunStoreSetup; that checks the symbols,
 * rewrites the project settings, then the analytics switch and the manifest where the table asks
 * for them. Each step reads a whole file, changes matching lines and writes it back, and the first
 * failure ends the run. The member text gathers the report as the steps go. The folder functions
 * at the end work on their own and do not touch that report.
 */
#include "game/framework/SetupObject.h"

#include <cctype>
#include <sstream>
#include <system_error>

#include "device/common/Files.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace {

// The project folder: the one above the content folder in use.
fs::path DefaultProjectPath() {
    // HasCurrent is tested first so that the roots are asked for only when an engine exists.
    // Without one, the working directory itself comes out as the project folder.
    const bool hasRoots = engine::Engine::HasCurrent() && !engine::Resources::Roots().empty();
    const fs::path data = hasRoots ? engine::Resources::Roots().back() : fs::current_path() / "content";
    return data.lexically_normal().parent_path();
}

// Line feeds are dropped here and JoinLines puts one after each line, so a file without a final
// line feed gains one when rewritten.
std::vector<std::string> SplitLines(const std::string& contents) {
    std::vector<std::string> lines;
    std::istringstream in(contents);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// "    7: ..." : an entry of the symbols block, for the given slot when slot >= 0.
bool IsSlotEntry(const std::string& line, int slot) {
    // An entry needs leading spaces, digits, then a colon and a space. The whole number is
    // compared, so slot 1 does not match "    14: A". An entry with empty symbols still counts, as
    // its trailing space is kept.
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || start == 0) return false;
    size_t end = start;
    while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
        ++end;
    if (end == start || line.compare(end, 2, ": ") != 0) return false;
    return slot < 0 || line.substr(start, end - start) == std::to_string(slot);
}

// Replaces the value after "key:" on the line, keeping its indentation.
std::string WithValue(const std::string& line, const std::string& key, const std::string& value) {
    // Everything after the key is replaced: "  showSplashScreen: 1" with value 0 becomes "
    // showSplashScreen: 0". The key must be on the line, so callers search for it first.
    return line.substr(0, line.find(key)) + key + ": " + value;
}

} // namespace

SetupObject::SetupObject() : _projectPath(DefaultProjectPath()) {}

SetupObject::SetupObject(fs::path projectPath) : _projectPath(std::move(projectPath)) {}

// The keystore values and callbacks are only stored for the caller to read back; the setup steps
// neither use nor run them.
SetupObject::SetupObject(std::string name, std::string version, std::string mode, bool noBundles,
                         std::function<void()> preCallback, std::function<void()> postCallback, bool customKeystore,
                         std::string ksUsername, std::string ksPassword, std::string ksPath)
    : _projectPath(DefaultProjectPath()), _projectName(std::move(name)), _projectVersion(std::move(version)),
      _projectMode(std::move(mode)), _noBundles(noBundles), _useCustomKeystore(customKeystore),
      _ksUsername(std::move(ksUsername)), _ksPassword(std::move(ksPassword)), _ksPath(std::move(ksPath)),
      _preCallback(std::move(preCallback)), _postCallback(std::move(postCallback)) {}

const char* SetupObject::PlatformName(SETUP_PLATFORM p) {
    switch (p) {
        case SETUP_PLATFORM::GOOGLE_PLAY:
            return "GOOGLE_PLAY";
        case SETUP_PLATFORM::APTOIDE:
            return "APTOIDE";
        case SETUP_PLATFORM::AMAZON:
            return "AMAZON";
        case SETUP_PLATFORM::PLAYPHONE:
            return "PLAYPHONE";
        case SETUP_PLATFORM::iOS:
            return "iOS";
        case SETUP_PLATFORM::WP:
            return "WP";
        case SETUP_PLATFORM::WEB:
            return "WEB";
    }
    return "";
}

// For example, "Game" in mode "Store" for Google Play gives "Game_GOOGLE_PLAY_Store".
std::string SetupObject::ProjectFileName() const {
    return _projectName + "_" + PlatformName(platform) + "_" + _projectMode;
}

// The store methods are virtual, so a subclass can replace one store's steps and still be reached
// from here. A value outside the enum gives false without a report.
bool SetupObject::Setup() {
    switch (platform) {
        case SETUP_PLATFORM::GOOGLE_PLAY:
            return GooglePlay_Setup();
        case SETUP_PLATFORM::APTOIDE:
            return Aptoide_Setup();
        case SETUP_PLATFORM::AMAZON:
            return Amazon_Setup();
        case SETUP_PLATFORM::PLAYPHONE:
            return PlayPhone_Setup();
        case SETUP_PLATFORM::iOS:
            return iOS_Setup();
        case SETUP_PLATFORM::WP:
            return WP_Setup();
        case SETUP_PLATFORM::WEB:
            return Web_Setup();
    }
    return false;
}

// The values are, in order: report name, symbol slots, extra symbol, splash flag, analytics (1 on,
// 0 off, -1 untouched) and whether to edit the Android manifest.
bool SetupObject::GooglePlay_Setup() {
    return RunStoreSetup(SETUP_PLATFORM::GOOGLE_PLAY, {"GooglePlay", {7}, "", 0, 1, false});
}
bool SetupObject::Aptoide_Setup() {
    return RunStoreSetup(SETUP_PLATFORM::APTOIDE, {"Aptoide", {7}, _APTOIDE_SYMBOL, 0, 1, false});
}
bool SetupObject::Amazon_Setup() { return RunStoreSetup(SETUP_PLATFORM::AMAZON, {"Amazon", {7}, "", 0, -1, false}); }
bool SetupObject::PlayPhone_Setup() {
    return RunStoreSetup(SETUP_PLATFORM::PLAYPHONE, {"PlayPhone", {7}, "", 0, -1, true});
}
bool SetupObject::iOS_Setup() { return RunStoreSetup(SETUP_PLATFORM::iOS, {"iOS", {4}, "", 0, 1, false}); }
bool SetupObject::WP_Setup() { return RunStoreSetup(SETUP_PLATFORM::WP, {"WP", {14, 15}, "", 1, 1, false}); }

// Edits no file, so it cannot fail, and settings written for an earlier store stay as they are.
bool SetupObject::Web_Setup() {
    platform = SETUP_PLATFORM::WEB;
    text = "--- Web ---\n";
    Finish();
    return true;
}

// Starts a fresh report and checks the symbols before the first write. Later steps are not rolled
// back: if the services file fails, the project settings are already rewritten. Running again is
// possible because entries are replaced, not appended.
bool SetupObject::RunStoreSetup(SETUP_PLATFORM store, const StoreSetup& setup) {
    platform = store;
    text = std::string("--- ") + setup.name + " ---\n" + "--- Setting " + setup.name + " Scripting Symbols ---\n";
    // A line feed in the symbols would write extra settings lines.
    for (const char c : _projectSymbols)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return Fail("the scripting symbols hold a control character; nothing was changed");
    if (!RewriteProjectSettings(setup)) return false;
    text += std::string("--- Setting ") + setup.name + " Services ---\n";
    if (setup.analytics >= 0 && !SetAnalytics(setup.analytics == 1)) return false;
    if (setup.androidManifest) {
        text += "--- Setting PlayPhone Android Manifest ---\n";
        if (!RewriteAndroidManifest()) return false;
    }
    Finish();
    return true;
}

// Writes the store's slot entries right after the block header and drops their old versions. For
// WP, a block holding slots 7 and 14 becomes 14, 15, then the old 7.
bool SetupObject::RewriteProjectSettings(const StoreSetup& setup) {
    const fs::path file = _projectPath / kProjectSettingsFile;
    const auto contents = device::ReadWholeFile(file);
    if (!contents) return Fail("could not read " + file.string());
    std::string symbols = _projectSymbols + setup.extraSymbol;
    // The added symbols start with their own semicolon: project symbols "A" for Aptoide without
    // bundles give "A;APTOIDE_STORE;USING_LOCAL_BUNDLES".
    if (_noBundles) symbols += _NO_BUNDLES_SYMBOL;

    std::vector<std::string> out;
    bool inSymbols = false;
    for (const std::string& line : SplitLines(*contents)) {
        if (line.find("scriptingDefineSymbols") != std::string::npos) {
            out.push_back("  scriptingDefineSymbols:");
            for (const int slot : setup.slots)
                out.push_back("    " + std::to_string(slot) + ": " + symbols);
            inSymbols = true;
            continue;
        }
        // Only the symbols block's own entries for the store's slots are replaced; other lines that happen to
        // hold the same marker are settings of their own.
        if (inSymbols && IsSlotEntry(line, -1)) {
            bool ownSlot = false;
            for (const int slot : setup.slots)
                ownSlot = ownSlot || IsSlotEntry(line, slot);
            if (!ownSlot) out.push_back(line);
            continue;
        }
        // The first line that is not a slot entry ends the block, so similar lines further down
        // are kept.
        inSymbols = false;
        if (line.find("showSplashScreen:") != std::string::npos)
            out.push_back(WithValue(line, "showSplashScreen", std::to_string(setup.splashFlag)));
        else
            out.push_back(line);
    }
    const std::string error = device::WriteFileAtomically(file, JoinLines(out));
    return error.empty() || Fail(error);
}

bool SetupObject::SetAnalytics(bool enabled) {
    const fs::path file = _projectPath / kServicesSettingsFile;
    const auto contents = device::ReadWholeFile(file);
    if (!contents) return Fail("could not read " + file.string());
    std::vector<std::string> lines = SplitLines(*contents);
    // The switch is changed only directly below its service's line, which leaves other services'
    // enabled lines alone. Testing i + 1 also keeps an empty file from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].find("analyticsService:") != std::string::npos &&
            lines[i + 1].find("enabled:") != std::string::npos)
            lines[i + 1] = WithValue(lines[i + 1], "enabled", enabled ? "1" : "0");
    const std::string error = device::WriteFileAtomically(file, JoinLines(lines));
    return error.empty() || Fail(error);
}

bool SetupObject::RewriteAndroidManifest() {
    const fs::path file = _projectPath / kAndroidManifestFile;
    const auto contents = device::ReadWholeFile(file);
    if (!contents) return Fail("could not read " + file.string());
    // Only the exact mode "Store" turns the debug value off; an empty mode leaves it on.
    const std::string debugValue = _projectMode == "Store" ? "0" : "1";
    std::vector<std::string> lines = SplitLines(*contents);
    for (std::string& line : lines) {
        if (line.find("android:name=\"PLAYPHONE_DEBUG\"") != std::string::npos) {
            const size_t at = line.find("android:value=\"");
            if (at != std::string::npos) {
                // 15 is the length of the searched text up to and including the opening quote, so
                // only the characters between the quotes are replaced.
                const size_t start = at + 15;
                const size_t end = line.find('"', start);
                if (end != std::string::npos) line.replace(start, end - start, debugValue);
            }
        }
        // 30 is the length of the searched text with its leading space. Each pass removes one
        // occurrence, so the loop ends; other target versions stay.
        for (size_t at; (at = line.find(" android:targetSdkVersion=\"14\"")) != std::string::npos;)
            line.erase(at, 30);
    }
    const std::string error = device::WriteFileAtomically(file, JoinLines(lines));
    return error.empty() || Fail(error);
}

// Returns false so that callers can report and leave in one expression. The log gets the whole
// report, which shows the steps that came before the error.
bool SetupObject::Fail(const std::string& why) {
    text += "ERROR: " + why + "\n";
    engine::Debug::LogError(text);
    return false;
}

void SetupObject::Finish() {
    text += "\n *<*<*<*<*< Setup DONE >*>*>*>*>*";
    engine::Debug::Log(text);
}

void SetupObject::Clear_Folders() { Clear_Subdirectory(DataFolder()); }

// Sub-folders go first, and the folder is then scanned again, since they may have vanished.
// Removing the ".meta" file matters for the parent: a folder holding only an empty A and A.meta is
// left empty and goes too. Symbolic links count as files, so they are not entered and they keep
// their folder.
void SetupObject::Clear_Subdirectory(const fs::path& pathDir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(pathDir, ec))
        if (entry.is_directory(ec) && !entry.is_symlink(ec)) Clear_Subdirectory(entry.path());
    bool hasFolders = false;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(pathDir, ec)) {
        if (entry.is_directory(ec) && !entry.is_symlink(ec))
            hasFolders = true;
        else
            files.push_back(entry.path());
    }
    // A folder that cannot be listed is left alone.
    if (ec || hasFolders) return;
    if (files.size() > 1 || (files.size() == 1 && !files[0].string().ends_with(".DS_Store"))) return;
    fs::remove_all(pathDir, ec);
    fs::remove(fs::path(pathDir.string() + ".meta"), ec);
}

void SetupObject::Delete_Subdirectory(const fs::path& pathDir) {
    // remove_all removes a symbolic link itself, never what it points to.
    std::error_code ec;
    fs::remove_all(pathDir, ec);
    if (ec) engine::Debug::LogError("ERROR: could not delete " + pathDir.string() + ": " + ec.message());
}

void SetupObject::DirectoryCopy(const fs::path& sourceDirName, const fs::path& destDirName) {
    std::error_code ec;
    fs::create_directories(destDirName, ec);
    for (const auto& entry : fs::directory_iterator(sourceDirName, ec)) {
        const fs::path target = destDirName / entry.path().filename();
        // Unlike the clearing above, this follows a link to a folder and copies its contents as a
        // real folder.
        if (entry.is_directory(ec))
            DirectoryCopy(entry.path(), target);
        else
            fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, ec);
        // A failed entry is logged and the loop goes on with the rest. A file skipped because it
        // already exists is not an error.
        if (ec) engine::Debug::LogError("ERROR: could not copy " + entry.path().string() + ": " + ec.message());
    }
}
