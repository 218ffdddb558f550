/*
 * Loads episode assets into EpisodeStructure by resource path and compares their fields with the
 * content on disk. The sample asset covers the kinds of part and the music tables, two broken
 * cases cover an empty and an absent asset, and the last test walks the seven episodes of the
 * game. Content errors go to the fixture's log and do not stop a load, so the tests check both the
 * returned object and the log.
 */
#include <gtest/gtest.h>

#include "game/episodes/EpisodeStructure.h"
#include "support/EngineTest.h"

namespace {

using PartType = EpisodePart::PartType;

class EpisodeStructureTest : public nauro::test::EngineTest {};

TEST_F(EpisodeStructureTest, AnEpisodeAssetCarriesItsPartsAndMusic) {
    const auto* ep = Resources::Load<EpisodeStructure>("Game/Episodes/Sample");
    ASSERT_NE(ep, nullptr);
    EXPECT_EQ(ep->episodeIndex, 1);
    // Stops the test on a wrong count, because the checks below index parts 0 to 5 directly.
    ASSERT_EQ(ep->EpisodeParts.size(), 6u);
    const auto& parts = ep->EpisodeParts;
    EXPECT_EQ(parts[0].Type, PartType::Video);
    ASSERT_NE(parts[0].Video, nullptr);
    EXPECT_EQ(parts[0].Video->name, "Intro");
    EXPECT_TRUE(parts[0].IsCornerVideo);
    EXPECT_EQ(parts[0].VideoFadingType, EpisodePart::VideoFadeType::FadeOut);
    EXPECT_EQ(parts[1].Type, PartType::Scanning);
    EXPECT_EQ(parts[1].Video, nullptr) << "a part uses only the fields of its kind";
    EXPECT_EQ(parts[2].Type, PartType::Puzzle);
    EXPECT_NE(parts[2].Puzzle, nullptr);
    EXPECT_EQ(parts[3].Type, PartType::Battle);
    ASSERT_NE(parts[3].Enemy, nullptr);
    EXPECT_EQ(parts[3].Enemy->name, "Probe") << "the enemy pool spawns by the template's name";
    EXPECT_TRUE(parts[4].IgnoreAudio);
    EXPECT_NE(parts[4].MenuPanel, nullptr);
    EXPECT_EQ(parts[5].Type, PartType::Audio);
    EXPECT_TRUE(parts[5].PreventSkip);
    ASSERT_NE(parts[5].Audio, nullptr);
    EXPECT_FLOAT_EQ(parts[5].Audio->length, 12.5f);

    ASSERT_NE(ep->PartMusic.Find(PartType::Battle), nullptr);
    EXPECT_EQ(ep->PartMusic.Find(PartType::Battle)->name, "Battle");
    // A kind without an entry gives null, so a caller has to check the result of Find before using
    // it.
    EXPECT_EQ(ep->PartMusic.Find(PartType::Puzzle), nullptr);
    EXPECT_TRUE(ep->GenericMusic.Contains(MusicManager::GenericMusicType::LOSING));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "GenericMusic.LOSING"))
        << "a key that is not a kind number is a content error";
}

TEST_F(EpisodeStructureTest, BrokenEpisodeContentIsLoggedAndKeepsDefaults) {
    const auto* empty = Resources::Load<EpisodeStructure>("Game/Episodes/Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->EpisodeParts.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "an episode needs at least one part"));
    // An absent asset gives null, unlike the empty one above, which is still an object.
    EXPECT_EQ(Resources::Load<EpisodeStructure>("Game/Episodes/Missing"), nullptr);
}

TEST_F(EpisodeStructureTest, TheGameEpisodesLoadCleanly) {
    UseGameContent();
    // Names count from 1 and indices from 0: with i = 0 the asset "Episodes/Episode 1" must hold
    // episodeIndex 0.
    for (int i = 0; i < 7; ++i) {
        const std::string name = "Episode " + std::to_string(i + 1);
        const auto* ep = Resources::Load<EpisodeStructure>("Episodes/" + name);
        ASSERT_NE(ep, nullptr) << name;
        EXPECT_EQ(ep->episodeIndex, i);
        EXPECT_FALSE(ep->EpisodeParts.empty());
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
