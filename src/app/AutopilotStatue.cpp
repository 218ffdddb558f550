#include "app/AutopilotStatue.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "game/puzzles/statue/StatuePiece.h"
#include "game/puzzles/statue/StatuePuzzle.h"

namespace app {
namespace {

using engine::Vector2;
using engine::Vector3;

engine::ScriptedInput& Script() { return engine::Input::Scripted(); }

Vector2 ScreenCentre() { return Vector2(engine::Screen::width * 0.5f, engine::Screen::height * 0.5f); }

std::string MeshOf(const engine::GameObject& object) {
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    return filter ? filter->sharedMesh : std::string();
}

// The holograms that show: drawn meshes that are no piece.
std::vector<const engine::MeshFilter*> ShownHolograms() {
    std::vector<const engine::MeshFilter*> shown;
    for (const engine::MeshFilter* filter : engine::FindObjectsOfType<engine::MeshFilter>())
        if (!filter->GetGameObject().GetComponent<StatuePiece>() && !filter->sharedMesh.empty())
            shown.push_back(filter);
    return shown;
}

std::vector<StatuePiece*> ShownPieces() {
    std::vector<StatuePiece*> shown;
    for (StatuePiece* piece : engine::FindObjectsOfType<StatuePiece>())
        if (piece->GetGameObject().IsActiveInHierarchy()) shown.push_back(piece);
    return shown;
}

constexpr float kHomeDistance = 0.02f; // metres: a piece this close to its hologram stands in it
constexpr float kStillDistance = 1e-4f;
// Heights tried around eye height, in turn, while the feedback particles stream.
constexpr float kHeightSteps[] = {0.0f, 0.05f, -0.05f, 0.1f, -0.1f, 0.15f, -0.15f, 0.2f, -0.2f, 0.3f, -0.3f};

} // namespace

bool AutopilotStatue::Play(Vector3& eye, engine::Quaternion& look) {
    // A solved statue stays until a later ghost takes it away: it is then no longer this skill's business.
    if (_step == Step::Done || !engine::FindObjectOfType<StatuePuzzle>()) return false;
    // The floor symbol shows with the vision (the lowest symbol that shows); where it lies is where to stand.
    std::optional<Vector3> floorSymbol;
    for (const VaxtorSymbolCollection* symbol : engine::FindObjectsOfType<VaxtorSymbolCollection>()) {
        const Vector3 p = symbol->GetTransform().GetPosition();
        if (!floorSymbol || p.y < floorSymbol->y) floorSymbol = p;
    }
    if (floorSymbol) _standHere = floorSymbol;
    if (!Script().IsIdle()) return true;
    switch (_step) {
        case Step::Placing:
            Place(eye, look);
            break;
        case Step::Walking:
        case Step::Searching:
            Search(eye, look);
            break;
        case Step::Done:
            break;
    }
    return true;
}

void AutopilotStatue::Place(Vector3& eye, engine::Quaternion& look) {
    ++_sinceTap;
    const bool vision = !engine::FindObjectsOfType<VaxtorSymbolCollection>().empty();
    const std::vector<const engine::MeshFilter*> holograms = ShownHolograms();
    const std::vector<StatuePiece*> pieces = ShownPieces();
    bool moving = false;
    for (const StatuePiece* piece : pieces) {
        const Vector3 p = piece->GetTransform().GetPosition();
        const auto last = _lastPositions.find(piece);
        if (last == _lastPositions.end() || glm::length(last->second - p) > kStillDistance) moving = true;
        _lastPositions[piece] = p;
    }
    if (!vision) {
        // The vision has gone: after a rebuilt statue, off to the spot the symbol marked.
        if (_rebuilt && _standHere && !moving) _step = Step::Walking;
        return;
    }
    // A hologram shows where a piece is still missing; it goes when its piece is home.
    if (holograms.empty()) {
        _rebuilt = true;
        return;
    }
    _rebuilt = false;
    if (moving || _sinceTap < kTapFrames) return;
    StatuePiece* next = nullptr;
    for (const engine::MeshFilter* holo : holograms)
        for (StatuePiece* piece : pieces)
            if (!next && MeshOf(piece->GetGameObject()) == holo->sharedMesh &&
                glm::length(piece->GetTransform().GetPosition() - holo->GetTransform().GetPosition()) > kHomeDistance)
                next = piece;
    if (!next) return;
    // Aim at the piece first, tap the screen centre on the next idle frame.
    if (_aimedAt != next) {
        look = engine::LookRotation(next->GetTransform().GetPosition() - eye);
        Script().SetCameraPose(eye, look);
        _aimedAt = next;
        return;
    }
    Script().Tap(ScreenCentre(), 2);
    _aimedAt = nullptr;
    _sinceTap = 0;
}

void AutopilotStatue::Search(Vector3& eye, engine::Quaternion& look) {
    // The top of the rebuilt statue: the highest piece that shows.
    Vector3 top(0.0f);
    bool any = false;
    for (const StatuePiece* piece : ShownPieces()) {
        const Vector3 p = piece->GetTransform().GetPosition();
        if (!any || p.y > top.y) top = p;
        any = true;
    }
    if (!any || !_standHere) return;
    if (_step == Step::Walking) {
        _baseHeight = eye.y;
        eye = Vector3(_standHere->x, _baseHeight, _standHere->z);
        look = engine::LookRotation(top - eye);
        Script().MoveCamera(eye, look, kWalkFrames);
        _step = Step::Searching;
        _searchFrames = 0;
        _heightTry = 0;
        return;
    }
    // The feedback particles stream while the statue is not yet seen right; they stop once it is.
    const PrespectiveFeedback* feedback = engine::FindObjectOfType<PrespectiveFeedback>();
    const engine::ParticleSystem* particles = feedback ? feedback->_feedbackParticles.Get() : nullptr;
    const bool streaming = particles && particles->rateOverTime > 0.0f;
    if (!streaming && ++_searchFrames > 2) {
        _step = Step::Done;
        return;
    }
    if (!streaming || ++_searchFrames < kHeightTryFrames) return;
    _searchFrames = 0;
    _heightTry = (_heightTry + 1) % static_cast<int>(std::size(kHeightSteps));
    eye = Vector3(_standHere->x, _baseHeight + kHeightSteps[_heightTry], _standHere->z);
    look = engine::LookRotation(top - eye);
    Script().SetCameraPose(eye, look);
}

} // namespace app
