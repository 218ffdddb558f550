#pragma once
// An episode asset (or a sub-episode: same type): the ordered parts, the music per part kind and the losing,
// slimed and game-over music.
#include <map>
#include <string>
#include <vector>

#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"
#include "game/media/MusicManager.h"

// SerializedClipMap, SerializedPartMusic and SerializedGenericMusic come with the music manager.

class EpisodeStructure : public engine::Asset {
    NAURO_TYPE(EpisodeStructure, engine::Asset)
public:
    // Played from index 0.
    std::vector<EpisodePart> EpisodeParts;
    SerializedPartMusic PartMusic;
    SerializedGenericMusic GenericMusic;
    // The episode's place in the progress order (0 = first); a won battle stores progress episodeIndex + 1.
    int episodeIndex = 0;
    // Warmed up when the gameplay scene starts with this episode; optional.
    engine::Asset* shaderCollectionToPrewarmAtStartupAndroid = nullptr;

    static void Describe(engine::TypeBuilder<EpisodeStructure>& t) {
        t.Field("EpisodeParts", &EpisodeStructure::EpisodeParts)
            .Field("PartMusic", &EpisodeStructure::PartMusic)
            .Field("GenericMusic", &EpisodeStructure::GenericMusic)
            .Field("episodeIndex", &EpisodeStructure::episodeIndex)
            .Field("shaderCollectionToPrewarmAtStartupAndroid",
                   &EpisodeStructure::shaderCollectionToPrewarmAtStartupAndroid);
    }
    void LoadContent(const Json& content, engine::LoadContext& ctx) override;
};
