// The game as a phone starts it, through the program's own runner, twice on one save folder: the first run
// allows the camera and plays the first episode; the later run opens the episodes page, taps the next episode's
// card, plays it and ends on the gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "device/prefs/Prefs.h"
#include "game/saves/PlayerData.h"

namespace {

class GamePlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        saveDir = std::filesystem::path(::testing::TempDir()) / "nauro-game-playthrough";
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
    }
    void TearDown() override { std::filesystem::remove_all(saveDir); }

    app::RunResult Play(int episodes) {
        app::RunOptions options;
        options.contentDir = NAURO_GAME_CONTENT;
        options.saveDir = saveDir.string();
        options.logLevel = "error";
        options.episodes = episodes;
        options.courseOut = nullptr;
        return app::Run(options);
    }
    static int StoredProgress(const std::filesystem::path& folder) {
        device::Prefs::Open(folder / "prefs.db");
        const int progress = PlayerData::PlayerEpisodeProgress();
        device::Prefs::Close();
        return progress;
    }

    std::filesystem::path saveDir;
};

TEST_F(GamePlaythrough, AFirstRunPlaysTheFirstEpisodeAndALaterOneTheNextFromItsCard) {
    const app::RunResult first = Play(1);
    ASSERT_TRUE(first.sceneLoaded);
    EXPECT_TRUE(first.gameCompleted);
    EXPECT_EQ(first.episodesPlayed, 1);
    EXPECT_EQ(first.course.battlesWon, 1);
    EXPECT_EQ(first.menuPagesOnArrival, std::vector<std::string>{"gallery"}) << "the won ghost's gallery";
    EXPECT_EQ(StoredProgress(saveDir), 1);

    const app::RunResult later = Play(1);
    EXPECT_TRUE(later.gameCompleted);
    EXPECT_EQ(later.episodesPlayed, 1);
    EXPECT_EQ(later.course.battlesWon, 1);
    EXPECT_EQ(later.menuPagesOnArrival, (std::vector<std::string>{"episodes", "gallery"}))
        << "a later run opens the episodes page directly";
    EXPECT_EQ(StoredProgress(saveDir), 2);
}

} // namespace
