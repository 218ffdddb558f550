#include "app/AutopilotChess.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/puzzles/chess/ChessPiece.h"
#include "game/puzzles/chess/ChessPuzzle.h"
#include "game/ui/InteractibleButtonHelper.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

engine::ScriptedInput& Script() { return engine::Input::Scripted(); }

// Whether the piece's glow shows: some particle system under its highlight plays.
bool Glows(const ChessPiece& piece) {
    const engine::GameObject* glow = piece.highlightParticlesObj.Get();
    if (!glow || !glow->IsActiveInHierarchy()) return false;
    for (const engine::ParticleSystem* particles : glow->GetComponentsInChildren<engine::ParticleSystem>())
        if (&particles->GetGameObject() != glow && particles->IsPlaying()) return true;
    return false;
}

// Where the piece shows: the middle of its body.
Vector3 BodyOf(const ChessPiece& piece) {
    if (const auto* box = piece.GetGameObject().GetComponent<engine::BoxCollider>())
        return piece.GetTransform().TransformPoint(box->center);
    return piece.GetTransform().GetPosition();
}

// The screen point of the tap hint's icon while it shows.
bool HintOnScreen(const ChessPuzzle& puzzle, Vector2& at) {
    const InteractibleButtonHelper* hint = puzzle.interactibleButtonHelper.Get();
    const engine::GameObject* icon = hint ? hint->iconContainer.Get() : nullptr;
    if (!icon || !icon->IsActiveInHierarchy()) return false;
    const auto* animator = icon->GetComponent<engine::Animator>();
    if (!animator) return false;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    if (!state.IsName("Show") && !state.IsName("Visible")) return false;
    const Vector3 p = icon->GetTransform().GetPosition();
    at = Vector2(p.x, p.y);
    return true;
}

bool RedGridShows(const ChessPuzzle& puzzle) {
    return puzzle.chessboardGridRed && puzzle.chessboardGridRed->IsActiveInHierarchy();
}

Vector2 ScreenPointOf(const Vector3& world) {
    const engine::Camera* camera = engine::Camera::Main();
    const Vector3 s = camera ? camera->WorldToScreenPoint(world) : Vector3(0.0f);
    return Vector2(s.x, s.y);
}

} // namespace

ChessPiece* AutopilotChess::Choose(const std::vector<ChessPiece*>& glowing, const ChessPuzzle& puzzle) const {
    const size_t turn = static_cast<size_t>(_turn);
    if (turn < _known.size() && _known[turn]) return _known[turn].Get();
    const std::set<const ChessPiece*> none;
    const std::set<const ChessPiece*>& wrong = turn < _wrong.size() ? _wrong[turn] : none;
    // The hint points at the piece of the first turn.
    Vector2 hint;
    if (_turn == 0 && HintOnScreen(puzzle, hint)) {
        ChessPiece* nearest = nullptr;
        float best = 0.0f;
        for (ChessPiece* piece : glowing) {
            const Vector2 s = ScreenPointOf(BodyOf(*piece));
            const float d = std::abs(s.x - hint.x) + std::abs(s.y - hint.y);
            if (!wrong.contains(piece) && (!nearest || d < best)) {
                nearest = piece;
                best = d;
            }
        }
        if (nearest) return nearest;
    }
    // Otherwise the glowing pieces from left to right on the screen, skipping those that flashed red.
    std::vector<ChessPiece*> order = glowing;
    std::sort(order.begin(), order.end(),
              [](ChessPiece* a, ChessPiece* b) { return ScreenPointOf(BodyOf(*a)).x < ScreenPointOf(BodyOf(*b)).x; });
    for (ChessPiece* piece : order)
        if (!wrong.contains(piece)) return piece;
    return order.empty() ? nullptr : order.front();
}

bool AutopilotChess::Play(const Vector3& eye, engine::Quaternion& look) {
    ChessPuzzle* puzzle = engine::FindObjectOfType<ChessPuzzle>();
    if (!puzzle || !puzzle->chessboardAnimator) return false;
    if (_puzzle.Get() != puzzle) {
        *this = AutopilotChess();
        _puzzle = puzzle;
    }
    if (!Script().IsIdle()) return true; // still stepping back or turning

    // Keep the board in the middle of the view.
    const Vector3 board = puzzle->chessboardAnimator->GetTransform().GetPosition();
    const engine::Quaternion wanted = engine::LookRotation(board - eye);
    if (std::abs(glm::dot(wanted, look)) < 0.99999f) {
        look = wanted;
        Script().SetCameraPose(eye, look);
        _stillFrames = 0;
        return true;
    }

    std::vector<ChessPiece*> glowing;
    for (ChessPiece* piece : engine::FindObjectsOfType<ChessPiece>())
        if (Glows(*piece)) glowing.push_back(piece);

    switch (_step) {
        case Step::Watching: {
            if (glowing.empty()) {
                _stillFrames = 0;
                break;
            }
            if (++_stillFrames < kSettleFrames) break;
            ChessPiece* piece = Choose(glowing, *puzzle);
            if (!piece) break;
            _tapped = piece;
            Script().Tap(ScreenPointOf(BodyOf(*piece)), 2);
            _step = Step::Tapped;
            _tappedFrames = 0;
            break;
        }
        case Step::Tapped: {
            ++_tappedFrames;
            if (RedGridShows(*puzzle)) {
                // A wrong piece: the game starts again from the first turn after the demonstration.
                if (_wrong.size() <= static_cast<size_t>(_turn)) _wrong.resize(static_cast<size_t>(_turn) + 1);
                _wrong[static_cast<size_t>(_turn)].insert(_tapped.Get());
                _turn = 0;
                _step = Step::Watching;
                _stillFrames = 0;
                break;
            }
            // A tap the board did not take (it was still settling): look again and tap anew.
            if (_tappedFrames > kRetapFrames && !glowing.empty()) {
                _step = Step::Watching;
                _stillFrames = 0;
                break;
            }
            // The glow went out without a red flash: the board plays on.
            if (_tappedFrames > 3 && glowing.empty()) {
                if (static_cast<size_t>(_turn) == _known.size()) _known.push_back(_tapped);
                ++_turn;
                _step = Step::Watching;
                _stillFrames = 0;
            }
            break;
        }
    }
    return true;
}

} // namespace app
