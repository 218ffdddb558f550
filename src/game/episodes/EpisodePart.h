#pragma once
// One part of an episode: its kind and the content of that kind (the other fields stay empty). Plain data.
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/video/VideoClip.h"

struct EpisodePart {
    enum class PartType { Video = 0, Puzzle = 1, Battle = 2, Menu = 3, Scanning = 4, Audio = 5 };
    // How the video player fades from and to black.
    enum class VideoFadeType { FadeInOut = 0, FadeIn = 1, FadeOut = 2, None = 3 };

    PartType Type = PartType::Video;
    // Battle: the enemy template; its name is the template name the enemy pool spawns by.
    engine::Template* Enemy = nullptr;
    engine::VideoClip* Video = nullptr;
    // Puzzle: the puzzle template.
    engine::Template* Puzzle = nullptr;
    // Menu: the story panel template.
    engine::Template* MenuPanel = nullptr;
    engine::AudioClip* Audio = nullptr;
    // The music keeps playing instead of switching to this part's kind.
    bool IgnoreAudio = false;
    bool IsCornerVideo = false;
    VideoFadeType VideoFadingType = VideoFadeType::FadeInOut;
    // Audio: the skip button is never offered.
    bool PreventSkip = false;

    // The kind's name as the log writes it.
    static constexpr const char* PartTypeName(PartType type) {
        switch (type) {
            case PartType::Video:
                return "Video";
            case PartType::Puzzle:
                return "Puzzle";
            case PartType::Battle:
                return "Battle";
            case PartType::Menu:
                return "Menu";
            case PartType::Scanning:
                return "Scanning";
            case PartType::Audio:
                return "Audio";
        }
        return "Unknown";
    }

    static void Describe(engine::TypeBuilder<EpisodePart>& t) {
        t.Field("Type", &EpisodePart::Type)
            .Field("Enemy", &EpisodePart::Enemy)
            .Field("Video", &EpisodePart::Video)
            .Field("Puzzle", &EpisodePart::Puzzle)
            .Field("MenuPanel", &EpisodePart::MenuPanel)
            .Field("Audio", &EpisodePart::Audio)
            .Field("IgnoreAudio", &EpisodePart::IgnoreAudio)
            .Field("IsCornerVideo", &EpisodePart::IsCornerVideo)
            .Field("VideoFadingType", &EpisodePart::VideoFadingType)
            .Field("PreventSkip", &EpisodePart::PreventSkip);
    }
};
