#pragma once
// A map from an enum to a music clip, as episode assets and the music manager carry them.
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Serialization.h"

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
