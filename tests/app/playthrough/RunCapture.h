#pragma once
// Runs the program's runner with its course printed into a string, as the playthrough tests read it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/Runner.h"

namespace nauro::test {

inline app::RunResult RunCapturingCourse(app::RunOptions options, std::string& course) {
    std::FILE* out = std::tmpfile();
    options.courseOut = out;
    const app::RunResult result = app::Run(options);
    if (!out) return result;
    std::rewind(out);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        course.append(buffer, n);
    std::fclose(out);
    return result;
}

// A save folder of one test's own, empty when made and removed with it; `tag` names it apart from the others.
class ScratchSaveFolder {
public:
    explicit ScratchSaveFolder(std::string tag) {
        std::replace(tag.begin(), tag.end(), '/', '-');
        _path = std::filesystem::path(::testing::TempDir()) / ("nauro-" + tag);
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~ScratchSaveFolder() { std::filesystem::remove_all(_path); }
    ScratchSaveFolder(const ScratchSaveFolder&) = delete;
    ScratchSaveFolder& operator=(const ScratchSaveFolder&) = delete;

    // Empties the folder again, for a second run that must not see the first one's saves.
    void Empty() const {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The runner's options for playing `episode` (empty: the whole game) on the game's content into `saveDir`,
// printing only errors.
inline app::RunOptions QuietRun(const std::string& episode, const std::filesystem::path& saveDir) {
    app::RunOptions options;
    options.episode = episode;
    options.contentDir = NAURO_GAME_CONTENT;
    options.saveDir = saveDir.string();
    options.logLevel = "error";
    return options;
}

// The current test's name, to tell its save folder from the others'.
inline std::string CurrentTestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

} // namespace nauro::test
