#pragma once
// An episode asset (or a sub-episode: same type): the ordered parts, the music per part kind and the losing,
// slimed and game-over music.
#include <map>
#include <string>
#include <vector>

#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"
#include "game/media/MusicManager.h"

// A map from an enum to a music clip. In content: {"2": "@Audio/Music/Battle", ...}, keyed by the enum's number.
template <class E>
struct SerializedClipMap {
    std::map<E, engine::AudioClip*> clips;

    // The clip for `key`, or null.
    engine::AudioClip* Find(E key) const {
        const auto it = clips.find(key);
        return it == clips.end() ? nullptr : it->second;
    }
    bool Contains(E key) const { return clips.contains(key); }
};

using SerializedPartMusic = SerializedClipMap<EpisodePart::PartType>;
using SerializedGenericMusic = SerializedClipMap<MusicManager::GenericMusicType>;

template <class E>
struct engine::Serializer<SerializedClipMap<E>> {
    static Applier<SerializedClipMap<E>> Compile(const Json& j, LoadContext& ctx, std::string_view field) {
        if (j.is_null()) return [](SerializedClipMap<E>& dst, BindContext&) { dst.clips.clear(); };
        if (!j.is_object()) {
            ctx.Error(field,
                      "expected an object of {\"<kind number>\": \"@Audio/Clip\"}, found " + detail::JsonKind(j));
            return nullptr;
        }
        std::map<E, AudioClip*> clips;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string name = std::string(field) + "." + it.key();
            size_t used = 0;
            int key = 0;
            try {
                key = std::stoi(it.key(), &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != it.key().size()) {
                ctx.Error(name, "the key must be the number of a kind");
                continue;
            }
            AudioClip* clip = nullptr;
            if (auto apply = Serializer<AudioClip*>::Compile(it.value(), ctx, name)) {
                BindContext unused;
                apply(clip, unused);
                clips[static_cast<E>(key)] = clip;
            }
        }
        return [clips = std::move(clips)](SerializedClipMap<E>& dst, BindContext&) { dst.clips = clips; };
    }
};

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
