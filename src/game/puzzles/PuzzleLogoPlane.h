#pragma once
// The logo plane on the floor at the play-area centre while a puzzle waits for the step back: it grows and
// fades in with the camera's distance from the centre and shrinks away when the puzzle opens.
#include "engine/render/Material.h"
#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"

class Puzzle;

class PuzzleLogoPlane : public engine::Component {
    NAURO_TYPE(PuzzleLogoPlane, engine::Component)
public:
    static inline const Color _TRANSPARENT_COLOR{1.0f, 1.0f, 1.0f, 0.0f};

    Ref<Transform> planeObject;
    engine::Material* planeMaterial = nullptr;
    float minDistance = 0.1f; // metres at which the plane starts to grow
    float maxAlpha = 1.0f;

    static void Describe(engine::TypeBuilder<PuzzleLogoPlane>& t);

    bool IsPlacingPuzzle() const { return _isPlacingPuzzle; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void DisablePlane();
    void DisablePlaneAnimated();
    void UpdatePosition(Vector3 newPos);
    void HandleEventStartedEpisodePart(int index, EpisodePart::PartType episodePartType);
    void SetTargetPuzzle(Puzzle* puzzle);
    void SetColor(const Color& color);

    bool _isPlacingPuzzle = false;
    Ref<Transform> _cameraTransform;
    Ref<Puzzle> _targetPuzzle;
    // The puzzle whose opening started the last shrink-away.
    Ref<Puzzle> _openedPuzzle;
    bool _isDisablingPlaneAnimated = false;
    float _currentDisableAnimationTime = 0.0f;
    Color _maxAlphaColor{1.0f};
    Subscriptions _subs{this};
};
