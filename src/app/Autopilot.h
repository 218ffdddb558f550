#pragma once
// The scripted player of a headless episode. Before each frame it looks at the part the episode is in and
// answers it as a person holding the phone would: sweeps the floor for the scan, reads the story panels and taps
// the button of one that waits for an answer, lets videos and voice-overs play out, steps back for puzzles and
// battles, and fights: keeps the ghost at the screen centre, fires in bursts that stay clear of an overheat, lets
// go once the ghost is lassoed, swipes up to throw the trap and walks the held ghost over it. It plays through the
// scripted input source, as touches and camera poses, so the game sees what a phone would give it.
#include <string>

#include "app/AutopilotCards.h"
#include "app/AutopilotChess.h"
#include "app/AutopilotDodge.h"
#include "app/AutopilotShield.h"
#include "app/AutopilotSlime.h"
#include "app/AutopilotStatue.h"
#include "app/AutopilotTower.h"
#include "app/AutopilotWeakPoints.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "game/episodes/EpisodePart.h"

class Enemy;

namespace app {

class Autopilot {
public:
    Autopilot();
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Queues this frame's input; call before each engine frame.
    void BeforeFrame();
    // What the player is waiting for in the current part, in words (for a run that cannot finish).
    std::string WaitingFor() const;

    // How far back from the ghost the player stands to fight.
    static constexpr float kFightDistance = 2.5f;
    // Bursts: fire up to this share of the heat gauge, then rest until it has fallen below the second.
    static constexpr float kBurstHeat = 0.7f;
    static constexpr float kRestHeat = 0.15f;
    // The staggering burst starts cold and reaches its hit within one damage period, below this. The lasso keeps
    // the weapon heating until the capture (some 2 s to place the trap, then 3 s of hold), so it must start cool.
    static constexpr float kFinishingBurstHeat = 0.2f;

private:
    enum class Battle { Approach, Fight, Lassoed, Throwing, Steering };

    void OnPartStarted(int index, EpisodePart::PartType kind);
    void Scan();
    void Menu();
    void Skip();
    void StepBack();
    void Fight();
    void Aim(const engine::Vector3& target);
    void SetFinger(bool down);
    void Walk(const engine::Vector3& to, int frames);

    engine::Subscriptions _subs;
    EpisodePart::PartType _part = EpisodePart::PartType::Video;
    int _partIndex = -1;
    int _framesInPart = 0;
    bool _fresh = false;
    bool _posed = false;
    bool _fingerDown = false;
    bool _resting = false;
    bool _coldFinish = false; // the finishing burst started from a cold weapon
    Battle _battle = Battle::Approach;
    int _battleFrames = 0;  // frames in the current battle step
    int _trapOutFrames = 0; // frames the trap has been in hand
    int _lastHitDamage = 0;
    int _overTrapFrames = 0;   // frames the held ghost's weak point has hung over the trap with no suction
    bool _leavingTrap = false; // taking the weak point out of the trap's zone, to bring it in again
    // Frames the game-over panel has shown.
    int _gameoverFrames = 0;
    engine::Vector3 _center{0.0f};
    engine::Vector3 _eye{0.0f};
    engine::Quaternion _look{1.0f, 0.0f, 0.0f, 0.0f};
    AutopilotCards _cards;
    AutopilotChess _chess;
    AutopilotTower _tower;
    AutopilotDodge _dodge;
    AutopilotShield _shield;
    AutopilotWeakPoints _weakPoints;
    AutopilotStatue _statue;
    AutopilotSlime _slime;
};

} // namespace app
