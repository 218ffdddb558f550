/*
 * Tracks which clip of a component is playing and how far it has got, without applying any pose
 * here. Play picks a clip by name and restarts the clock, and Step advances it, wrapping or
 * stopping at the end. An index of -1 means that nothing plays.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Debug.h"

namespace engine {

void AnimationClipInfo::Describe(TypeBuilder<AnimationClipInfo>& t) {
    t.Field("name", &AnimationClipInfo::name)
        .Field("length", &AnimationClipInfo::length)
        .Field("loop", &AnimationClipInfo::loop);
}

void Animation::Describe(TypeBuilder<Animation>& t) {
    t.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically);
    // The casts choose the overloads without arguments, since each name also has one that takes a
    // clip name.
    t.Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
    t.Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
    t.Method("Rewind", static_cast<void (Animation::*)()>(&Animation::Rewind));
}

// With duplicate names the first clip wins.
int Animation::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(std::string_view name) {
    const int index = FindClip(name);
    // An unknown name leaves the current clip running.
    if (index < 0) {
        Debug::LogWarning("Animation on '" + GetName() + "': no clip '" + std::string(name) + "' to play.");
        return false;
    }
    _playing = index;
    _time = 0.0f;
    return true;
}

void Animation::Stop() {
    _playing = -1;
    _time = 0.0f;
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

void Animation::Rewind() { _time = 0.0f; }

void Animation::Rewind(std::string_view name) {
    if (IsPlaying(name)) _time = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    return _playing >= 0 && clips[static_cast<size_t>(_playing)].name == name;
}

const std::string& Animation::GetPlayingClip() const {
    static const std::string none;
    return _playing >= 0 ? clips[static_cast<size_t>(_playing)].name : none;
}

void Animation::Step(float deltaTime) {
    // The clip list may have shrunk since Play, so the index is checked again.
    if (_playing < 0 || static_cast<size_t>(_playing) >= clips.size()) {
        _playing = -1;
        return;
    }
    const AnimationClipInfo& c = clips[static_cast<size_t>(_playing)];
    _time += deltaTime;
    if (_time < c.length) return;
    // With length 2, a time of 2.2 wraps to 0.2. The length test avoids fmod by zero, which gives
    // NaN.
    if (c.loop && c.length > 0.0f)
        _time = std::fmod(_time, c.length);
    else
        Stop();
}

void Animation::OnEnable() {
    AnimatorSystem::Current().Register(*this);
    if (playAutomatically && !clip.empty()) Play();
}

// The index and time are kept; OnEnable restarts the default clip only if playAutomatically is
// set.
void Animation::OnDisable() { AnimatorSystem::Current().Unregister(*this); }

} // namespace engine
