/*
 * Checks how full-screen movie requests start, end and get cancelled, with time moved on by
 * stepping engine frames. Tests give a clip a length in frames, start it through the fixture's
 * helper and then read IsPlaying and the list of requests. The exact list sizes expect that list
 * to be empty when a test begins.
 */
#include <gtest/gtest.h>

#include "device/movie/MoviePlayer.h"
#include "support/EngineTest.h"

namespace {

using device::MovieControlMode;
using device::MoviePlayer;
using device::MovieScalingMode;

class MoviePlayerTest : public nauro::test::EngineTest {
protected:
    void Play(const std::string& file, MovieControlMode mode = MovieControlMode::CancelOnInput) {
        MoviePlayer::PlayFullScreen(file, engine::Colors::black, mode, MovieScalingMode::AspectFit);
    }
};

TEST_F(MoviePlayerTest, PlaysForTheClipLengthInFrames) {
    MoviePlayer::SetClipLength("Intro.mp4", 3);
    Play("Intro.mp4");
    // Two of three frames leave the clip playing; the third ends it, recorded as endFrame 3 and
    // not as a cancellation.
    StepFrames(2);
    EXPECT_TRUE(MoviePlayer::IsPlaying());
    StepFrames(1);
    EXPECT_FALSE(MoviePlayer::IsPlaying());
    const auto requests = MoviePlayer::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].endFrame, 3);
    EXPECT_FALSE(requests[0].cancelled);
}

TEST_F(MoviePlayerTest, AnUnknownClipEndsWithTheFrame) {
    // No length was set for this name, so the movie lasts until the next frame step.
    Play("Unknown.mp4");
    EXPECT_TRUE(MoviePlayer::IsPlaying());
    StepFrames(1);
    EXPECT_FALSE(MoviePlayer::IsPlaying());
}

TEST_F(MoviePlayerTest, ATouchCancelsOnlyWhenTheRequestAllowsIt) {
    MoviePlayer::SetClipLength("A.mp4", 100);
    Play("A.mp4", MovieControlMode::Hidden);
    MoviePlayer::Touch();
    EXPECT_TRUE(MoviePlayer::IsPlaying());
    // Starting a second movie cancels the first, which had ignored the touch in Hidden mode. The
    // new one uses the helper's default mode, so the same touch ends it.
    Play("A.mp4");
    MoviePlayer::Touch();
    EXPECT_FALSE(MoviePlayer::IsPlaying());
    const auto requests = MoviePlayer::Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].cancelled) << "replaced by the second request";
    EXPECT_TRUE(requests[1].cancelled);
}

} // namespace
