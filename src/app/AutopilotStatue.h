#pragma once
// The autopilot's statue skill. While the goggles' vision shows the holograms of the statue's missing pieces it
// taps, one at a time, each still piece whose mesh matches a hologram it is not yet standing in, and notes the
// symbol the vision shows on the floor. Once every hologram has had its piece home and the vision is gone, it
// walks to that spot at eye height and looks at the top of the rebuilt statue; if the feedback particles still
// stream it tries small changes of height until they stop. It reads only what shows (pieces, holograms,
// symbols, the feedback particles) and acts through taps and the phone's pose.
#include <map>
#include <optional>

#include "engine/math/Types.h"

class StatuePiece;

namespace app {

class AutopilotStatue {
public:
    // One frame of play while a puzzle part runs; false when no statue puzzle stands in the scene. `eye` and
    // `look` are the phone's pose, which the skill may move.
    bool Play(engine::Vector3& eye, engine::Quaternion& look);

    // Frames between two taps (a piece flies home in about a second).
    static constexpr int kTapFrames = 75;
    // Frames the walk to the viewpoint takes.
    static constexpr int kWalkFrames = 90;
    // Frames given to each tried height before the next one.
    static constexpr int kHeightTryFrames = 12;

private:
    enum class Step { Placing, Walking, Searching, Done };

    void Place(engine::Vector3& eye, engine::Quaternion& look);
    void Search(engine::Vector3& eye, engine::Quaternion& look);

    Step _step = Step::Placing;
    std::map<const StatuePiece*, engine::Vector3> _lastPositions;
    std::optional<engine::Vector3> _standHere;
    bool _rebuilt = false;
    const StatuePiece* _aimedAt = nullptr;
    int _sinceTap = kTapFrames;
    int _searchFrames = 0;
    int _heightTry = 0;
    float _baseHeight = 0.0f;
};

} // namespace app
