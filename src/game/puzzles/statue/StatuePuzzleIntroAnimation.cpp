/*
 * Drives the statue's loose pieces with timed routines and tweens. Starting the rise first records
 * each piece's world pose, builds holograms for the good ones and hides the pieces; the flights
 * then read those saved poses, so saving has to come first. Good pieces are parented to semicircle
 * slots, and a slot with a child counts as taken. A tap sends a piece home or back to its slot,
 * and each arrival home checks whether the set is complete. Goggle events switch the holograms
 * separately, and opacity and glitch values live in materials shared by many objects.
 */
#include "game/puzzles/statue/StatuePuzzleIntroAnimation.h"

#include <algorithm>

#include "engine/math/Rotation.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/effects/GlitchCameraEffect.h"
#include "game/player/LumoGoggles.h"
#include "game/puzzles/statue/StatuePiece.h"

namespace {
constexpr const char* kOpacity = "_Opacity";
constexpr const char* kGlitchAmount = "_GlitchAmount";
constexpr float kGlitchAmountOn = 0.1f;
constexpr float kBadPieceGlitchTime = 0.8f; // seconds
constexpr float kCameraGlitchTime = 1.0f;   // seconds
// Multipliers stretch the rise and landing times, so larger is slower. The head uses 3; the others
// start at 2 and lose 0.1 per piece until they reach 1.
constexpr float kHeadMultiplier = 3.0f;
constexpr float kFirstMultiplier = 2.0f;
constexpr float kMultiplierStep = 0.1f;
constexpr float kFinalExtraWait = 1.15f; // seconds
constexpr float kParticlesBackOffset = 0.1f;

// Returns the mesh's identifying string, which serves both to give a hologram its mesh and to find
// the holograms belonging to a piece.
std::string MeshOf(const GameObject& object) {
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    return filter ? filter->sharedMesh : std::string();
}
} // namespace

// Names are registered as strings apart from the members, so renaming a member in C++ does not
// change the name it is registered under.
void StatuePuzzleIntroAnimation::Describe(engine::TypeBuilder<StatuePuzzleIntroAnimation>& t) {
    using S = StatuePuzzleIntroAnimation;
    t.Field("MAX_HOLO_OPACITY", &S::MAX_HOLO_OPACITY)
        .Field("_allPieces", &S::_allPieces)
        .Field("_holes", &S::_holes)
        .Field("_animToDisable", &S::_animToDisable)
        .Field("_holographicPiecesMaterial", &S::_holographicPiecesMaterial)
        .Field("_badPiecesMats", &S::_badPiecesMats)
        .Field("_holographicPiecesAnimationCurve", &S::_holographicPiecesAnimationCurve)
        .Field("_correctPlaceParticles", &S::_correctPlaceParticles)
        .Field("_clickPS", &S::_clickPS)
        .Field("_pieceTrailPSPrefab", &S::_pieceTrailPSPrefab)
        .Field("_arBlobShadowPrefab", &S::_arBlobShadowPrefab)
        .Field("_delayBetweenPieces", &S::_delayBetweenPieces)
        .Field("_interactabilityDurationAfterBadPieceTapped", &S::_interactabilityDurationAfterBadPieceTapped)
        .Field("_goodStatuePiecesTag", &S::_goodStatuePiecesTag)
        .Field("onBadPieceTouched", &S::onBadPieceTouched)
        .Field("_riseAnimationDuration", &S::_riseAnimationDuration)
        .Field("_pieceBuryDepth", &S::_pieceBuryDepth)
        .Field("_pieceRiseHeight", &S::_pieceRiseHeight)
        .Field("_riseTweenType", &S::_riseTweenType)
        .Field("_headPiece", &S::_headPiece)
        .Field("_headPieceRiseDuration", &S::_headPieceRiseDuration)
        .Field("_semiCircleCorrectPositionsParent", &S::_semiCircleCorrectPositionsParent)
        .Field("_semiCircleAnimationDuration", &S::_semiCircleAnimationDuration)
        .Field("_semiCircleTweenType", &S::_semiCircleTweenType)
        .Field("_moveToCenterAnimationDuration", &S::_moveToCenterAnimationDuration)
        .Field("_moveToCenterTweenType", &S::_moveToCenterTweenType)
        .Field("_resetDuration", &S::_resetDuration)
        .Field("_resetInTween", &S::_resetInTween)
        .Field("_resetOutTween", &S::_resetOutTween)
        .Field("onGogglesOn", &S::onGogglesOn)
        .Field("onGogglesOff", &S::onGogglesOff);
    t.Method("PlayPiecesIntroAnimation", &S::PlayPiecesIntroAnimation)
        .Method("FadeOutBadPieces", &S::FadeOutBadPieces)
        .Method("BadPieceTouched", &S::BadPieceTouched);
}

// ---- lifecycle ----

void StatuePuzzleIntroAnimation::Awake() {
    _goodPiecesPositionChilds.clear();
    // Slots are kept in child order, which is also the order in which rising good pieces fill
    // them.
    if (Transform* slots = _semiCircleCorrectPositionsParent.Get())
        for (int i = 0; i < slots->GetChildCount(); ++i)
            _goodPiecesPositionChilds.emplace_back(slots->GetChild(i));
    _glitch = engine::FindObjectOfType<GlitchCameraEffect>();
    VaxtorSymbolCollection::SetAllSymbols(false);
}

void StatuePuzzleIntroAnimation::OnEnable() {
    _subs.Add(LumoGoggles::EventLumoGogglesVisionEnabled, this, &StatuePuzzleIntroAnimation::OnLumoVisionEnable);
    _subs.Add(LumoGoggles::EventLumoGogglesVisionDisabled, this, &StatuePuzzleIntroAnimation::OnLumoVisionDisabled);
}

void StatuePuzzleIntroAnimation::OnDisable() {
    // Dropping the subscriptions here pairs with OnEnable, so enabling the component again does
    // not make one goggle event run its handler twice.
    _subs.Clear();
    // The fade writes into the materials rather than into this component, so a faded opacity would
    // otherwise stay there after the component is disabled.
    FadeInAllBadPieces();
}

// ---- used by the puzzle ----

void StatuePuzzleIntroAnimation::SetAllHoles(bool state) {
    for (const Ref<Transform>& hole : _holes)
        if (hole) hole->GetGameObject().SetActive(state);
}

// Takes the first hole's parent as the parent of them all. Gives null when the list is empty or
// its first entry is unset.
Transform* StatuePuzzleIntroAnimation::GetHolesDad() const {
    return !_holes.empty() && _holes.front() ? _holes.front()->GetParent() : nullptr;
}

void StatuePuzzleIntroAnimation::PlayPiecesIntroAnimation() {
    // Must run before the routine: it reads the poses while the statue is still assembled, and the
    // rise then moves the pieces to the holes.
    SavePositionsAndDisable();
    StartRoutine(CPlayAnimation());
}

void StatuePuzzleIntroAnimation::SavePositionsAndDisable() {
    _cachedPositions.clear();
    _cachedRotations.clear();
    Transform& self = GetTransform();
    GameObject* father = GameObject::Create("Hologram Father", &self);
    // With an identity local pose the holder starts out exactly on the statue.
    Transform& fatherT = father->GetTransform();
    fatherT.SetLocalPosition(Vector3(0.0f));
    fatherT.SetLocalRotation(engine::QuaternionIdentity);
    fatherT.SetLocalScale(Vector3(1.0f));
    for (const Ref<Transform>& pieceRef : _allPieces) {
        Transform* piece = pieceRef.Get();
        if (!piece) continue;
        // Poses are saved in world space, so the flight home does not depend on which slot the
        // piece is parented to at that time.
        _cachedRotations[piece] = piece->GetRotation();
        _cachedPositions[piece] = piece->GetPosition();
        GameObject* blob = nullptr;
        if (_arBlobShadowPrefab) {
            blob = engine::Instantiate(*_arBlobShadowPrefab, Vector3(0.0f), engine::QuaternionIdentity, piece);
            if (blob) blob->GetTransform().SetLocalPosition(Vector3(0.0f));
        }
        auto* statuePiece = piece->GetGameObject().GetComponent<StatuePiece>();
        // The tag decides whether a piece is good. A tagged piece without a StatuePiece still gets
        // a hologram, but is left out of the list that decides when the statue is complete.
        if (piece->GetGameObject().CompareTag(_goodStatuePiecesTag)) {
            GameObject* holo = CreateHolographicCopyOf(piece->GetGameObject(), &fatherT);
            holo->SetActive(false);
            if (statuePiece) {
                statuePiece->SetLinkedHolo(holo);
                _goodPieces.emplace_back(statuePiece);
            }
        } else if (statuePiece) {
            _badPieces.emplace_back(statuePiece);
        }
        if (_pieceTrailPSPrefab)
            if (GameObject* trail =
                    engine::Instantiate(*_pieceTrailPSPrefab, Vector3(0.0f), engine::QuaternionIdentity, piece))
                trail->GetTransform().SetLocalPosition(Vector3(0.0f));
        if (statuePiece) statuePiece->Initialize(this, _clickPS.Get(), blob);
        piece->GetGameObject().SetActive(false);
    }
    // The holograms stay where the pieces belong and do not turn with the statue.
    fatherT.SetParent(self.GetParent(), true);
    // Starts the bad pieces at full opacity, whatever value an earlier fade left in their
    // materials.
    FadeInAllBadPieces();
}

GameObject* StatuePuzzleIntroAnimation::CreateHolographicCopyOf(GameObject& source, Transform* parent) {
    GameObject* copy = GameObject::Create(source.name + "_copy");
    auto* renderer = copy->AddComponent<engine::MeshRenderer>();
    auto* filter = copy->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = MeshOf(source);
    filter->mesh = filter->sharedMesh;
    const auto* sourceRenderer = source.GetComponent<engine::Renderer>();
    // Keeps the source's number of material slots, so that a mesh with three submeshes gets the
    // hologram material three times. A source without a renderer, or with no materials, gets one
    // slot.
    std::vector<engine::Material*> materials =
        sourceRenderer ? sourceRenderer->GetSharedMaterials() : std::vector<engine::Material*>(1);
    if (materials.empty()) materials.resize(1);
    std::fill(materials.begin(), materials.end(), _holographicPiecesMaterial);
    renderer->SetSharedMaterials(materials);
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    sharedMats = materials;
    Transform& t = copy->GetTransform();
    // Parenting to the source with an identity local pose copies its position, rotation and scale;
    // the second SetParent then keeps that world pose under the holder.
    t.SetParent(&source.GetTransform(), false);
    t.SetLocalPosition(Vector3(0.0f));
    t.SetLocalRotation(engine::QuaternionIdentity);
    t.SetLocalScale(Vector3(1.0f));
    t.SetParent(parent, true);
    _holographicPieces.emplace_back(copy);
    return copy;
}

// ---- the rise ----

void StatuePuzzleIntroAnimation::Shuffle(std::vector<Ref<Transform>>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        // Fisher-Yates: with three entries, k comes from 0 to 2 and is swapped with index 2, then
        // from 0 to 1 and swapped with index 1. The upper bound has to be exclusive, or k could
        // run past the list.
        const int k = Random::Range(0, n);
        --n;
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
}

Routine StatuePuzzleIntroAnimation::CPlayAnimation() {
    // The animator stays off while tweens move the pieces, so the two do not write the same
    // transforms; EnablePerspectiveStage turns it on again.
    if (_animToDisable) _animToDisable->SetEnabled(false);
    float m = kFirstMultiplier;
    Shuffle(_allPieces);
    if (_headPiece) AnimatePiece(_headPiece->GetTransform(), kHeadMultiplier);
    co_await Seconds(3.0f * _headPieceRiseDuration);
    // The loop is suspended between pieces, so it walks a copy that later changes to the member
    // list cannot disturb.
    const std::vector<Ref<Transform>> order = _allPieces;
    for (const Ref<Transform>& piece : order) {
        // Skipped entries cost neither a wait nor a multiplier step.
        if (!piece || (_headPiece && piece.Get() == &_headPiece->GetTransform())) continue;
        AnimatePiece(*piece, m);
        // The gaps shrink along with the multiplier. With a delay of 0.65 s, m = 2 waits 1.3 + 1 =
        // 2.3 s, m = 1.9 waits 1.235 + 0.9 = 2.135 s, and from m = 1 on it is 0.65 s.
        co_await Seconds(_delayBetweenPieces * m + (m - 1.0f));
        m -= kMultiplierStep;
        if (m < 1.0f) m = 1.0f;
    }
    // Leaves time for the last piece to land before completion is announced; with the default
    // durations this is 1 + 1 + 1.15 = 3.15 s.
    co_await Seconds(_riseAnimationDuration + _moveToCenterAnimationDuration + kFinalExtraWait);
    Debug::Log("Pieces Intro Animation complete!");
    if (EventIntroAnimationComplete.HasListeners()) EventIntroAnimationComplete.Raise();
}

// Hands out holes in turn: three holes give 0, 1, 2, 0. The modulo keeps the index in range, which
// relies on the list not shrinking during the rise. An unset entry still uses up its turn and
// yields null.
Transform* StatuePuzzleIntroAnimation::PickHole() {
    if (_holes.empty()) return nullptr;
    Transform* hole = _holes[static_cast<size_t>(curIndex)].Get();
    curIndex = (curIndex + 1) % static_cast<int>(_holes.size());
    return hole;
}

void StatuePuzzleIntroAnimation::AnimatePiece(Transform& piece, float durationMultiplier) {
    Transform* hole = PickHole();
    const float m = durationMultiplier;
    // A full turn either way brings the piece back to the rotation it started with, so it needs no
    // correction on landing.
    const float turn = Random::value() < 0.5f ? 360.0f : -360.0f;
    // The random part adds 1 to 2.5 s, so pieces stop spinning at different moments. With the
    // defaults and m = 1 the spin lasts 3 to 4.5 s.
    const float spinTime =
        _riseAnimationDuration * m + _moveToCenterAnimationDuration + (1.0f + 1.5f * Random::value());
    engine::Tween::RotateAdd(piece, Vector3(0.0f, turn, 0.0f), spinTime).SetEase(engine::kDefaultEase);
    // Without a hole the piece rises from where it stands.
    const Vector3 holePos = hole ? hole->GetPosition() : piece.GetPosition();
    const Vector3 up(0.0f, 1.0f, 0.0f);
    // The piece is moved below the hole while still inactive, so it is not seen jumping there from
    // the statue.
    piece.SetPosition(holePos - up * _pieceBuryDepth);
    piece.GetGameObject().SetActive(true);
    const float h = Random::Range(_pieceRiseHeight.x, _pieceRiseHeight.y);
    const float riseTime = _riseAnimationDuration * m;
    engine::Tween::Move(piece, holePos + up * h, riseTime).SetEase(_riseTweenType);
    const float landTime = _semiCircleAnimationDuration * m;
    // The landing starts when the rise tween is due to end, so the two moves follow each other
    // instead of competing for the position.
    StartRoutine(CDelayBeforeAction(
        riseTime,
        [this, landTime](Transform* t) {
            if (!t) return;
            if (t->GetGameObject().CompareTag(_goodStatuePiecesTag)) {
                AllocateEmptySemiCircleSpot(*t);
                // The piece is now a child of its slot and has kept its world position, so moving
                // to local zero carries it to the slot's centre.
                engine::Tween::MoveLocal(*t, Vector3(0.0f), landTime).SetEase(_semiCircleTweenType);
            } else {
                engine::Tween::Move(*t, _cachedPositions[t], landTime).SetEase(_semiCircleTweenType);
            }
        },
        Ref<Transform>(&piece)));
}

// Takes the first slot without a child and occupies it by parenting the piece there, so two pieces
// landing in the same frame still get different slots.
Transform* StatuePuzzleIntroAnimation::AllocateEmptySemiCircleSpot(Transform& piece) {
    for (const Ref<Transform>& slot : _goodPiecesPositionChilds) {
        // Remembered before the reparenting below, for ResetGoodPiecesParenting. One value serves
        // all good pieces, so they must share a parent.
        _initialGoodPiecesParent = piece.GetParent();
        if (slot && slot->GetChildCount() == 0) {
            piece.SetParent(slot.Get(), true);
            return slot.Get();
        }
    }
    Debug::LogError("Not enough semi-circle positions for Good Pieces!");
    return &GetTransform();
}

// ---- placing ----

void StatuePuzzleIntroAnimation::AnimateToDefaultPos(Transform& t, Callback onCompleteCallback) {
    // The piece must have been through SavePositionsAndDisable, since its target pose comes from
    // there.
    engine::Tween::Move(t, _cachedPositions[&t], _moveToCenterAnimationDuration).SetEase(_moveToCenterTweenType);
    engine::Tween::Rotate(t, engine::ToEulerAngles(_cachedRotations[&t]), _moveToCenterAnimationDuration)
        .SetEase(_moveToCenterTweenType);
    SetHologramsOfMesh(t, true);
    const Ref<Transform> piece(&t);
    StartRoutine(CNotifyAfter(_moveToCenterAnimationDuration, [this, piece, callback = std::move(onCompleteCallback)] {
        // The callback runs before the check below, so that whatever it changes on the piece
        // counts when deciding if the set is complete.
        if (callback) callback();
        bool allHome = true;
        for (const Ref<StatuePiece>& good : _goodPieces)
            if (good && !good->MovedToFinalPlace()) allHome = false;
        if (allHome) EnablePerspectiveStage();
        if (piece) PlayCorrectlyPlacedParticlesAt(*piece);
    }));
}

void StatuePuzzleIntroAnimation::PlayCorrectlyPlacedParticlesAt(Transform& at) {
    if (!_correctPlaceParticles) return;
    // Steps back along the piece's own forward axis, so the effect appears beside the piece's
    // origin rather than at it.
    _correctPlaceParticles->GetTransform().SetPosition(at.GetPosition() - at.GetForward() * kParticlesBackOffset);
    _correctPlaceParticles->Play();
}

// Sets the stage flag first, which locks out bad taps, and raises the event last, so listeners
// find the parents restored and the animator running.
void StatuePuzzleIntroAnimation::EnablePerspectiveStage() {
    _perspectiveStageReached = true;
    // Comes before the animator is enabled, so that it finds the pieces under the parent they had
    // before the rise.
    ResetGoodPiecesParenting();
    ReEnableAnimator();
    if (StatuePiece::disableShadows.HasListeners()) StatuePiece::disableShadows.Raise();
    Debug::Log("Perspective stage reached!");
    if (EventAllPiecesInPlace.HasListeners()) EventAllPiecesInPlace.Raise();
}

void StatuePuzzleIntroAnimation::ResetGoodPiecesParenting() {
    for (const Ref<StatuePiece>& good : _goodPieces)
        if (good) good->GetTransform().SetParent(_initialGoodPiecesParent.Get(), true);
}

void StatuePuzzleIntroAnimation::ReEnableAnimator() {
    if (_animToDisable) _animToDisable->SetEnabled(true);
}

// Shrinks the piece almost to nothing, moves it to its slot at its smallest, then grows it back.
// With the default 1.2 s each half takes 0.6 s, so the jump is hidden.
void StatuePuzzleIntroAnimation::AnimateToSemiCirclePos(Transform& t, Callback onCompleteCallback) {
    const float half = _resetDuration * 0.5f;
    const Vector3 target = t.GetParent() ? t.GetParent()->GetPosition() : t.GetPosition();
    // Read before the shrink begins; later it would give the reduced size, and the piece would not
    // grow back fully.
    const Vector3 scale = t.GetLocalScale();
    engine::Tween::Scale(t, Vector3(0.001f), half).SetEase(_resetInTween);
    StartRoutine(CDelayBeforeAction(
        half,
        [this, target, scale, half](Transform* piece) {
            if (!piece) return;
            piece->SetPosition(target);
            engine::Tween::Scale(*piece, scale, half).SetEase(_resetOutTween);
        },
        Ref<Transform>(&t)));
    StartRoutine(CNotifyAfter(_resetDuration, std::move(onCompleteCallback)));
    SetHologramsOfMesh(t, false);
}

void StatuePuzzleIntroAnimation::BadPieceTouched() {
    if (BadPieceInteractionLock()) return;
    // Set before anything else, so a second tap during the turn cannot start another reset and
    // rotation.
    _badPieceInteractionLock = true;
    for (const Ref<Transform>& piece : _allPieces)
        if (piece && piece->GetGameObject().CompareTag(_goodStatuePiecesTag))
            if (auto* statuePiece = piece->GetGameObject().GetComponent<StatuePiece>()) statuePiece->ResetPiece();
    const Ref<Transform> slots = _semiCircleCorrectPositionsParent;
    const Ref<Transform> slotsParent = slots ? slots->GetParent() : nullptr;
    // For the length of the turn the slots hang under the statue, so the good pieces in them go
    // around with it. World poses are kept on both changes of parent.
    if (slots) slots->SetParent(&GetTransform(), true);
    StartRoutine(CNotifyAfter(_interactabilityDurationAfterBadPieceTapped, [this, slots, slotsParent] {
        _badPieceInteractionLock = false;
        if (slots) slots->SetParent(slotsParent.Get(), true);
    }));
    StartRoutine(CBadPieceGlitch());
    if (_glitch) _glitch->Enable(kCameraGlitchTime);
    onBadPieceTouched.Invoke();
    // The turn ends 0.01 s before the lock does (0.99 s of 1 s by default), so it is complete when
    // the slots are handed back; a partial turn would leave them rotated.
    engine::Tween::RotateAdd(GetTransform(), Vector3(0.0f, 360.0f, 0.0f),
                             _interactabilityDurationAfterBadPieceTapped - 0.01f)
        .SetEase(engine::kDefaultEase);
}

Routine StatuePuzzleIntroAnimation::CBadPieceGlitch() {
    SetBadPiecesFloat(kGlitchAmount, kGlitchAmountOn);
    co_await Seconds(kBadPieceGlitchTime);
    SetBadPiecesFloat(kGlitchAmount, 0.0f);
}

// ---- holograms and vision ----

void StatuePuzzleIntroAnimation::OnLumoVisionEnable() {
    SetHologramPieces(true);
    VaxtorSymbolCollection::SetAllSymbols(true);
    onGogglesOn.Invoke();
}

void StatuePuzzleIntroAnimation::OnLumoVisionDisabled() {
    SetHologramPieces(false);
    VaxtorSymbolCollection::SetAllSymbols(false);
    onGogglesOff.Invoke();
}

void StatuePuzzleIntroAnimation::SetHologramPieces(bool value) {
    for (const Ref<GameObject>& holo : _holographicPieces)
        if (holo) holo->SetActive(value);
    // Only showing fades; hiding takes effect at once. The fade starts after activation and works
    // on the one material all holograms share.
    if (value) HologramFadeIn(0.0f);
}

// Matches by mesh rather than by piece, so pieces with the same mesh have their holograms switched
// together.
void StatuePuzzleIntroAnimation::SetHologramsOfMesh(const Transform& piece, bool value) {
    const std::string mesh = MeshOf(piece.GetGameObject());
    for (const Ref<GameObject>& holo : _holographicPieces)
        if (holo && MeshOf(*holo) == mesh) holo->SetActive(value);
}

void StatuePuzzleIntroAnimation::HologramFadeIn(float resetTo) {
    // Stops a fade still in progress, since two running at once would write different opacities to
    // the same material.
    StopRoutine(_hologramAnimCor);
    _hologramAnimCor = StartRoutine(CAnimateHologramFadeIn(resetTo));
}

Routine StatuePuzzleIntroAnimation::CAnimateHologramFadeIn(float resetTo) {
    if (!_holographicPiecesMaterial) co_return;
    _holographicPiecesMaterial->SetFloat(kOpacity, resetTo);
    // The curve's key count is the fade's length in seconds.
    const float length = static_cast<float>(_holographicPiecesAnimationCurve.keys.size());
    float t = 0.0f;
    while (true) {
        // Clamping makes the last sample land exactly on the curve's end, however long the frame
        // was. A curve without keys has length 0 and is sampled once.
        t = Mathf::Clamp(t + Time::deltaTime, 0.0f, length);
        _holographicPiecesMaterial->SetFloat(kOpacity, _holographicPiecesAnimationCurve.Evaluate(t) * MAX_HOLO_OPACITY);
        if (t >= length) break;
        co_await NextFrame();
    }
}

// ---- bad pieces' opacity ----

void StatuePuzzleIntroAnimation::SetBadPiecesFloat(const char* name, float value) {
    for (engine::Material* material : _badPiecesMats)
        if (material) material->SetFloat(name, value);
}

Routine StatuePuzzleIntroAnimation::CFadeOutBadPiecesRoutine() {
    float f = 1.0f;
    while (true) {
        f -= Time::deltaTime;
        SetBadPiecesFloat(kOpacity, f);
        // Waiting before the exit test lets the final value show for a frame before the caller
        // goes on. At 0.25 s per frame the values are 0.75, 0.5, 0.25 and 0.
        co_await NextFrame();
        if (f <= 0.0f) break;
    }
}

// Starts the fade without waiting, for callers that do not need to know when it ends.
void StatuePuzzleIntroAnimation::FadeOutBadPieces() { StartRoutine(CFadeOutBadPiecesRoutine()); }

void StatuePuzzleIntroAnimation::FadeInAllBadPieces() { SetBadPiecesFloat(kOpacity, 1.0f); }

Routine StatuePuzzleIntroAnimation::Debug_SelectAllGoodPiecesRoutine() {
    const std::vector<Ref<StatuePiece>> pieces = _goodPieces;
    for (const Ref<StatuePiece>& piece : pieces) {
        if (piece) piece->ForceSelectPiece();
        co_await Seconds(0.2f);
    }
}

// ---- one-shot waits ----

Routine StatuePuzzleIntroAnimation::CNotifyAfter(float xTime, Callback action) {
    co_await Seconds(xTime);
    if (action) action();
}

Routine StatuePuzzleIntroAnimation::CDelayBeforeAction(float delay, std::function<void(Transform*)> action,
                                                       Ref<Transform> t) {
    // The parameters are held by value so they survive the wait. The reference is resolved
    // afterwards, which is why the actions passed in check for null.
    co_await Seconds(delay);
    if (action) action(t.Get());
}
