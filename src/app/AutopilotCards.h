#pragma once
// The autopilot's card skill: it keeps the row of cards in view, remembers each card's symbol while its face
// shows, follows the cards through their visible swaps (a card stays itself wherever it travels), and taps the
// card whose symbol the detector meter's display shows. A card it has never seen face up is a guess; a wrong
// guess turns the card, so its face is learned, and a monster's shock is sat out until the cards stand again.
// It reads only what shows (where the cards stand, which faces show, the meter's display) and acts by taps.
#include <map>

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "game/puzzles/cards/ZenerCard.h"

class ZenerCardsPuzzle;

namespace app {

class AutopilotCards {
public:
    // One frame of play while a puzzle part runs; false when no card puzzle stands in the scene.
    bool Play(const engine::Vector3& eye, engine::Quaternion& look);

    // Frames the cards must stand still, backs showing, before a tap.
    static constexpr int kSettleFrames = 20;
    // Frames after a tap before the next one may be considered (a pick takes about two seconds).
    static constexpr int kPickFrames = 150;

private:
    std::map<const ZenerCard*, ZenerCard::E_CARD_TYPE> _seen;
    std::map<const ZenerCard*, engine::Vector3> _lastPositions;
    int _stillFrames = 0;
    int _sinceTap = kPickFrames;
    // The puzzle all of the above was learned on; a later puzzle starts afresh (its cards may even sit where the
    // old ones' memory was).
    engine::Ref<ZenerCardsPuzzle> _puzzle;
};

} // namespace app
