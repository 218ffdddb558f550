#pragma once
// The autopilot's chess skill: it watches the board as a player would and taps, at each of his turns, a piece
// that glows. It starts with the piece the tap hint points at, remembers the taps that let the game go on, and
// after a red flash (a wrong piece) tries the next glowing piece at that turn once the demonstration has
// replayed. It reads only what shows (where the pieces stand, which glow, the hint icon, the red grid) and acts
// through the phone's pose and taps.
#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Types.h"

class ChessPiece;
class ChessPuzzle;

namespace app {

class AutopilotChess {
public:
    // One frame of play while a puzzle part runs; false when no chess puzzle stands in the scene. `eye` and
    // `look` are the phone's pose, which the skill may turn.
    bool Play(const engine::Vector3& eye, engine::Quaternion& look);

    // Frames the board is watched, still, before a tap.
    static constexpr int kSettleFrames = 20;
    // Frames after a tap with the pieces still glowing before the tap counts as not taken.
    static constexpr int kRetapFrames = 90;

private:
    enum class Step { Watching, Tapped };

    ChessPiece* Choose(const std::vector<ChessPiece*>& glowing, const ChessPuzzle& puzzle) const;

    Step _step = Step::Watching;
    int _turn = 0;                                   // the player's turn within the current game
    int _stillFrames = 0;                            // frames the glowing pieces have shown
    int _tappedFrames = 0;                           // frames since the last tap
    std::vector<engine::Ref<ChessPiece>> _known;     // the right piece at each turn, as learned
    std::vector<std::set<const ChessPiece*>> _wrong; // pieces that flashed red, per turn
    engine::Ref<ChessPiece> _tapped;
    // The board all of the above was learned on; a new board (a later episode's) starts afresh, since its pieces
    // may even sit where the old ones' memory was.
    engine::Ref<ChessPuzzle> _puzzle;
};

} // namespace app
