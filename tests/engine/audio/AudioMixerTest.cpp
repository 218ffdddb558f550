/*
 * Checks that a mixer loaded from content lets its exposed parameters be read, overridden and
 * cleared by name.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AudioMixerTest : public nauro::test::EngineTest {};

TEST_F(AudioMixerTest, ExposedFloatsAreSetAndReadByName) {
    AudioMixer* mixer = Resources::Load<AudioMixer>("Ui/Audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    float value = 1.0f;
    ASSERT_TRUE(mixer->GetFloat("FXVolume", value));
    // This value comes from the asset; nothing has set it yet.
    EXPECT_FLOAT_EQ(value, -10.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80.0f));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -80.0f);
    // Drops the override, so the next read gives 0 again instead of -80.
    EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, 0.0f);

    // An unknown name returns false and logs a warning.
    EXPECT_FALSE(mixer->SetFloat("Missing", 1.0f));
    EXPECT_FALSE(mixer->GetFloat("Missing", value));
    EXPECT_TRUE(log.Contains(LogType::Warning, "exposes no parameter 'Missing'"));
}

} // namespace
