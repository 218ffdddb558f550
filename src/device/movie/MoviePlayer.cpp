/*
 * Simulates movie playback by counting frames. PlayFullScreen appends a request and loads its
 * frame count, OnEndOfFrame counts down, and Finish closes the newest request, whether the clip
 * ran out, a touch ended it or another movie replaced it.
 */
#include "device/movie/MoviePlayer.h"

#include "engine/core/Time.h"

namespace device {
namespace {
MovieSystem& System() { return engine::Engine::Current().GetSystem<MovieSystem>(); }
} // namespace

void MovieSystem::OnEndOfFrame() {
    if (!playing) return;
    // A length of 3 ends at the third end of frame; 0 and 1 both end at the first.
    if (--remainingFrames <= 0) Finish(false);
}

void MovieSystem::Finish(bool cancelled) {
    // While playing is true, requests is not empty, so back() below is valid; when idle, the call
    // changes nothing.
    if (!playing) return;
    playing = false;
    remainingFrames = 0;
    requests.back().endFrame = engine::Time::frameCount;
    requests.back().cancelled = cancelled;
}

void MoviePlayer::PlayFullScreen(const std::string& file, const engine::Color& background, MovieControlMode control,
                                 MovieScalingMode scaling) {
    MovieSystem& s = System();
    s.Finish(true);
    MovieRequest request;
    request.file = file;
    request.background = background;
    request.control = control;
    request.scaling = scaling;
    request.startFrame = engine::Time::frameCount;
    s.requests.push_back(std::move(request));
    const auto it = s.clipFrames.find(file);
    s.remainingFrames = it == s.clipFrames.end() ? 0 : it->second;
    s.playing = true;
}

bool MoviePlayer::IsPlaying() { return System().playing; }

void MoviePlayer::Touch() {
    MovieSystem& s = System();
    if (s.playing && s.requests.back().control == MovieControlMode::CancelOnInput) s.Finish(true);
}

void MoviePlayer::SetClipLength(const std::string& file, int frames) { System().clipFrames[file] = frames; }

std::vector<MovieRequest> MoviePlayer::Requests() { return System().requests; }

} // namespace device
