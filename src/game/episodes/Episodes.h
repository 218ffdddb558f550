#pragma once
// The episode catalogue: every playable episode in menu order. One shared instance per run, so the gameplay
// scene can hand the last won episode to the menu scene through it.
#include <string>
#include <vector>

#include "game/Prelude.h"

class Episodes : public engine::Asset {
    NAURO_TYPE(Episodes, engine::Asset)
public:
    struct Episode {
        // The asset name of the episode's EpisodeStructure, as stored in PlayerData.CurrentEpisodeFile.
        std::string scriptableObjectName;
        std::string episodeName; // display name
        static void Describe(engine::TypeBuilder<Episode>& t) {
            t.Field("scriptableObjectName", &Episode::scriptableObjectName).Field("episodeName", &Episode::episodeName);
        }
    };

    static constexpr int NO_INDEX = -1;

    // Entry 0 is the first episode, started by the first run.
    std::vector<Episode> allEpisodes;
    // Episode indexes without a ghost in the captured-ghost gallery.
    std::vector<int> episodesExcludedFromContainment;
    // Run-time only: episodeIndex of the last won battle, or NO_INDEX.
    int lastEpisodeIndexComplete = NO_INDEX;

    static void Describe(engine::TypeBuilder<Episodes>& t) {
        t.Field("allEpisodes", &Episodes::allEpisodes)
            .Field("episodesExcludedFromContainment", &Episodes::episodesExcludedFromContainment);
    }

    // Whether the episode's ghost has been caught: PlayerEpisodeProgress >= episodeIndex + 1.
    static bool IsGhostCapture(int episodeIndex);
    bool IsExcludedFromContainment(int episodeIndex) const;

    void LoadContent(const Json& content, engine::LoadContext& ctx) override;
};
