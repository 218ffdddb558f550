#pragma once
// The phone's full-screen movie player stand-in: it records each request and plays for the clip's length in
// frames (set by the runner or a test; unknown clips last no frames), or until a touch cancels it when the
// request allows that. State belongs to the current engine, so each test starts clean.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"

namespace device {

enum class MovieControlMode { Full, Minimal, CancelOnInput, Hidden };
enum class MovieScalingMode { None, AspectFit, AspectFill, Fill };

struct MovieRequest {
    std::string file;
    engine::Color background;
    MovieControlMode control = MovieControlMode::Full;
    MovieScalingMode scaling = MovieScalingMode::AspectFit;
    int64_t startFrame = 0; // the engine frame in which it was asked for
    int64_t endFrame = -1;  // the frame in which it finished; -1 while it plays
    bool cancelled = false;
};

class MoviePlayer {
public:
    // Starts a movie; one already playing is replaced (finished as cancelled).
    static void PlayFullScreen(const std::string& file, const engine::Color& background, MovieControlMode control,
                               MovieScalingMode scaling);
    static bool IsPlaying();
    // A touch on the screen: ends a movie played with CancelOnInput.
    static void Touch();
    // Runner controls: how many frames a clip plays for.
    static void SetClipLength(const std::string& file, int frames);
    // Every request so far, oldest first.
    static std::vector<MovieRequest> Requests();
};

// Counts the playing movie's frames at the end of each frame.
class MovieSystem : public engine::EngineSystem {
public:
    std::map<std::string, int> clipFrames;
    std::vector<MovieRequest> requests;
    int remainingFrames = 0;
    bool playing = false;
    void OnEndOfFrame() override;
    void Finish(bool cancelled);
};

} // namespace device
