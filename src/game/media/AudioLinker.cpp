/*
 * Registers the fields of a sound asset with the type builder under their member names, making
 * them reachable by string.
 */
#include "game/media/AudioLinker.h"

void AudioLinker::Describe(engine::TypeBuilder<AudioLinker>& t) {
    // Each string is paired by hand with its member pointer, so a new field needs its own entry
    // here. The priority is registered although AudioCaller does not copy it to a source.
    t.Field("clip", &AudioLinker::clip)
        .Field("audioMixerGroup", &AudioLinker::audioMixerGroup)
        .Field("loop", &AudioLinker::loop)
        .Field("priority", &AudioLinker::priority)
        .Field("volume", &AudioLinker::volume)
        .Field("pitch", &AudioLinker::pitch)
        .Field("stereoPan", &AudioLinker::stereoPan)
        .Field("spatialBlend", &AudioLinker::spatialBlend)
        .Field("reverbZoneMix", &AudioLinker::reverbZoneMix)
        .Field("dopplerLevel", &AudioLinker::dopplerLevel)
        .Field("spread", &AudioLinker::spread)
        .Field("volumeRolloff", &AudioLinker::volumeRolloff)
        .Field("minDistance", &AudioLinker::minDistance)
        .Field("maxDistance", &AudioLinker::maxDistance);
}
