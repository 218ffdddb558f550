#pragma once
// The statue's loose pieces and their flights. When the statue puzzle has opened it takes the assembled statue
// apart and plays the rise: the head first, then every other piece in a random order, each spinning up out of a
// ground hole; good pieces fly on to a semicircle of slots, bad ones back into the statue. While the player
// places the good pieces (with goggle vision) it keeps a hologram of each at its place in the statue, flies a
// tapped good piece home, and answers a tapped bad piece by sending every placed good piece back, glitching and
// turning the statue once around. When every good piece is home it starts the perspective stage.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "game/Prelude.h"

class GlitchCameraEffect;
class StatuePiece;

class StatuePuzzleIntroAnimation : public engine::Component {
    NAURO_TYPE(StatuePuzzleIntroAnimation, engine::Component)
public:
    using Callback = std::function<void()>;

    // The rise sequence is over (once).
    static inline Event<> EventIntroAnimationComplete;
    // The perspective stage begins.
    static inline Event<> EventAllPiecesInPlace;

    float MAX_HOLO_OPACITY = 0.3f;
    // Every loose piece, the head included; shuffled in place when the rise starts.
    std::vector<Ref<Transform>> _allPieces;
    // Used in cyclic order.
    std::vector<Ref<Transform>> _holes;
    Ref<engine::Animator> _animToDisable;
    engine::Material* _holographicPiecesMaterial = nullptr;
    std::vector<engine::Material*> _badPiecesMats;
    engine::AnimationCurve _holographicPiecesAnimationCurve;
    Ref<engine::ParticleSystem> _correctPlaceParticles;
    Ref<engine::ParticleSystem> _clickPS;
    engine::Template* _pieceTrailPSPrefab = nullptr;
    engine::Template* _arBlobShadowPrefab = nullptr;
    float _delayBetweenPieces = 0.65f;                        // seconds
    float _interactabilityDurationAfterBadPieceTapped = 1.0f; // seconds: the bad-tap lock and the statue's turn
    std::string _goodStatuePiecesTag = "GoodStatuePiece";
    CallbackList onBadPieceTouched;
    float _riseAnimationDuration = 1.0f;  // seconds, times the piece's multiplier
    float _pieceBuryDepth = 1.0f;         // metres below the hole
    Vector2 _pieceRiseHeight{0.4f, 0.7f}; // metres above the hole (min, max)
    engine::Ease _riseTweenType = engine::Ease::OutQuad;
    Ref<GameObject> _headPiece;
    float _headPieceRiseDuration = 0.0f; // the wait after the head is three times this
    Ref<Transform> _semiCircleCorrectPositionsParent;
    float _semiCircleAnimationDuration = 1.0f; // seconds, times the multiplier
    engine::Ease _semiCircleTweenType = engine::Ease::InOutQuad;
    float _moveToCenterAnimationDuration = 1.0f; // seconds
    engine::Ease _moveToCenterTweenType = engine::Ease::InOutQuad;
    float _resetDuration = 1.2f; // seconds
    engine::Ease _resetInTween = engine::Ease::InBack;
    engine::Ease _resetOutTween = engine::Ease::OutBack;
    CallbackList onGogglesOn;
    CallbackList onGogglesOff;

    static void Describe(engine::TypeBuilder<StatuePuzzleIntroAnimation>& t);

    // Also on for good once the perspective stage is reached: a bad tap then would send the pieces home to the
    // pieces' common parent, and with the vision going off nothing could mend the statue again.
    bool BadPieceInteractionLock() const { return _badPieceInteractionLock || _perspectiveStageReached; }
    bool PerspectiveStageReached() const { return _perspectiveStageReached; }
    const std::vector<Ref<StatuePiece>>& GoodPieces() const { return _goodPieces; }
    const std::vector<Ref<StatuePiece>>& BadPieces() const { return _badPieces; }
    const std::vector<Ref<GameObject>>& HolographicPieces() const { return _holographicPieces; }

    // ---- used by the puzzle ----
    void SetAllHoles(bool state);
    // Saves the statue and starts the rise; returns at once. Called once.
    void PlayPiecesIntroAnimation();
    // The bad pieces fade out over about a second (run on the caller, which waits for it).
    Routine CFadeOutBadPiecesRoutine();
    void FadeOutBadPieces();
    Transform* GetHolesDad() const;
    Routine Debug_SelectAllGoodPiecesRoutine();

    // ---- used by the pieces; each starts its work and returns at once ----
    void AnimateToDefaultPos(Transform& t, Callback onCompleteCallback);
    void AnimateToSemiCirclePos(Transform& t, Callback onCompleteCallback);
    void BadPieceTouched();

    static void Shuffle(std::vector<Ref<Transform>>& list);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SavePositionsAndDisable();
    Routine CPlayAnimation();
    void AnimatePiece(Transform& piece, float durationMultiplier);
    Transform* PickHole();
    Transform* AllocateEmptySemiCircleSpot(Transform& piece);
    void EnablePerspectiveStage();
    void ResetGoodPiecesParenting();
    void ReEnableAnimator();
    GameObject* CreateHolographicCopyOf(GameObject& source, Transform* parent);
    void SetHologramPieces(bool value);
    void SetHologramsOfMesh(const Transform& piece, bool value);
    void HologramFadeIn(float resetTo);
    Routine CAnimateHologramFadeIn(float resetTo);
    void PlayCorrectlyPlacedParticlesAt(Transform& at);
    void FadeInAllBadPieces();
    void SetBadPiecesFloat(const char* name, float value);
    Routine CBadPieceGlitch();
    void OnLumoVisionEnable();
    void OnLumoVisionDisabled();
    Routine CNotifyAfter(float xTime, Callback action);
    Routine CDelayBeforeAction(float delay, std::function<void(Transform*)> action, Ref<Transform> t);

    std::vector<Ref<StatuePiece>> _goodPieces;
    std::vector<Ref<StatuePiece>> _badPieces;
    std::map<const Transform*, Vector3> _cachedPositions;
    std::map<const Transform*, Quaternion> _cachedRotations;
    Ref<Transform> _initialGoodPiecesParent;
    std::vector<Ref<Transform>> _goodPiecesPositionChilds;
    std::vector<Ref<GameObject>> _holographicPieces; // each hologram once
    std::vector<engine::Material*> sharedMats;
    Ref<GlitchCameraEffect> _glitch;
    bool _badPieceInteractionLock = false;
    bool _perspectiveStageReached = false;
    int curIndex = 0;
    RoutineHandle _hologramAnimCor;
    Subscriptions _subs{this};
};
