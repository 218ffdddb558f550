/*
 * Keeps the values set by the game in a map over the authored defaults, which these methods leave
 * unchanged, so clearing a value brings its default back.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/core/Debug.h"

namespace engine {

bool AudioMixer::HasParameter(std::string_view name) const { return exposedParameters.count(std::string(name)) > 0; }

bool AudioMixer::SetFloat(std::string_view name, float value) {
    if (!HasParameter(name)) {
        Debug::LogWarning("The mixer '" + this->name + "' exposes no parameter '" + std::string(name) +
                          "'; expose it in the mixer's content.");
        return false;
    }
    if (auto it = _values.find(name); it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(name), value);
    return true;
}

// Looks at the game's value first, then the default. When neither exists, `value` is left
// untouched.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    if (auto it = _values.find(name); it != _values.end()) {
        value = it->second;
        return true;
    }
    if (auto e = exposedParameters.find(std::string(name)); e != exposedParameters.end()) {
        value = e->second;
        return true;
    }
    return false;
}

// The result tells whether the parameter is exposed, not whether a set value was removed.
bool AudioMixer::ClearFloat(std::string_view name) {
    if (auto it = _values.find(name); it != _values.end()) _values.erase(it);
    return HasParameter(name);
}

} // namespace engine
