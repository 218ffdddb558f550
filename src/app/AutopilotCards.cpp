/*
 * Plays the card puzzle one frame at a time through scripted camera poses and taps. Play is a
 * chain of gates: find the puzzle, let queued input finish, centre the view, note faces and
 * positions, then tap once the row has rested and the meter shows a symbol. A gate that is not met
 * ends the frame with true, so the puzzle stays claimed, and the next frame starts the chain
 * again. What is learned between frames is keyed by card pointer, so it follows a card through
 * swaps.
 */
#include "app/AutopilotCards.h"

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/player/VeskMeter.h"
#include "game/player/WeaponSelector.h"
#include "game/puzzles/cards/ZenerCardsPuzzle.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

engine::ScriptedInput& Script() { return engine::Input::Scripted(); }

// The card's animator state: what its face shows now.
bool StateIs(const ZenerCard& card, std::initializer_list<const char*> names) {
    const auto* animator = card.GetGameObject().GetComponentInChildren<engine::Animator>(true);
    if (!animator) return false;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    for (const char* name : names)
        if (state.IsName(name)) return true;
    return false;
}

bool FaceShows(const ZenerCard& card) { return StateIs(card, {"Front", "Intro", "Wobble"}); }
// In a state named by neither test a card teaches nothing, yet it still holds back the tap.
bool BackShows(const ZenerCard& card) { return StateIs(card, {"Back"}); }

// The symbol the detector meter's display shows, if one does.
bool DisplayedSymbol(ZenerCard::E_CARD_TYPE& symbol) {
    const WeaponSelector* selector = WeaponSelector::Instance.Get();
    const auto* meter = selector ? dynamic_cast<const VeskMeter*>(selector->veskMeter.Get()) : nullptr;
    if (!meter || !meter->GetGameObject().IsActiveInHierarchy()) return false;
    for (size_t i = 0; i < meter->lcdDisplayCardsList.size(); ++i) {
        const engine::GameObject* picture = meter->lcdDisplayCardsList[i].Get();
        if (picture && picture->IsActiveInHierarchy()) {
            // The list index is the symbol, so the list must keep the order of E_CARD_TYPE: an
            // active picture at index 2 means enum value 2.
            symbol = static_cast<ZenerCard::E_CARD_TYPE>(i);
            return true;
        }
    }
    return false;
}

Vector2 ScreenPointOf(const Vector3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    const Vector3 s = camera ? camera->WorldToScreenPoint(world) : Vector3(0.0f);
    return Vector2(s.x, s.y);
}

} // namespace

bool AutopilotCards::Play(const Vector3& eye, engine::Quaternion& look) {
    ZenerCardsPuzzle* puzzle = engine::FindObjectOfType<ZenerCardsPuzzle>();
    if (!puzzle) return false;
    if (_puzzle.Get() != puzzle) {
        *this = AutopilotCards();
        // Set after the reset, which clears this reference too.
        _puzzle = puzzle;
    }
    if (!Script().IsIdle()) return true; // still stepping back or tapping
    // Counts idle frames only, as the return above skips frames with input still queued.
    ++_sinceTap;

    std::vector<ZenerCard*> standing;
    for (ZenerCard* card : engine::FindObjectsOfType<ZenerCard>())
        if (card->GetGameObject().IsActiveInHierarchy()) standing.push_back(card);
    if (standing.empty()) return true;

    // Keep the row in the middle of the view.
    Vector3 centre(0.0f);
    for (const ZenerCard* card : standing)
        centre += card->GetTransform().GetPosition();
    centre /= static_cast<float>(standing.size());
    const engine::Quaternion wanted = engine::LookRotation(centre - eye);
    // The dot is the cosine of half the angle between the poses, so 0.9999 allows about 1.6
    // degrees of drift. The absolute value is needed because q and -q are the same rotation.
    if (std::abs(glm::dot(wanted, look)) < 0.9999f) {
        look = wanted;
        Script().SetCameraPose(eye, look);
        _stillFrames = 0;
        return true;
    }

    bool moved = false;
    bool allBacks = true;
    for (const ZenerCard* card : standing) {
        if (FaceShows(*card)) _seen[card] = card->cardType;
        const Vector3 p = card->GetTransform().GetPosition();
        const auto last = _lastPositions.find(card);
        // A card without a stored position counts as moved, so a newcomer restarts the wait.
        if (last == _lastPositions.end() || glm::length(last->second - p) > 1e-4f) moved = true;
        _lastPositions[card] = p;
        if (!BackShows(*card)) allBacks = false;
    }
    _stillFrames = moved || !allBacks ? 0 : _stillFrames + 1;

    ZenerCard::E_CARD_TYPE wantedSymbol;
    // DisplayedSymbol comes last: past this line wantedSymbol has been set.
    if (_stillFrames < kSettleFrames || _sinceTap < kPickFrames || !DisplayedSymbol(wantedSymbol)) return true;

    // The card remembered with that symbol; else a guess among cards never seen, never a known monster.
    const ZenerCard* pick = nullptr;
    for (const ZenerCard* card : standing) {
        const auto seen = _seen.find(card);
        if (seen != _seen.end() && seen->second == wantedSymbol) pick = card;
    }
    if (!pick)
        for (const ZenerCard* card : standing)
            if (!_seen.contains(card)) pick = card;
    // Each standing card is known and none matches, so wait for the display or the row to change.
    if (!pick) return true;
    Script().Tap(ScreenPointOf(pick->GetTransform().GetPosition()), 2);
    _sinceTap = 0;
    _stillFrames = 0;
    return true;
}

} // namespace app
