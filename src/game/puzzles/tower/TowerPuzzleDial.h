#pragma once
// One dial of a tower cell: it starts at a random wrong quarter turn, each tap turns it by 90 degrees, and it
// is right when it shows the angle authored for it. Its LED row on the cell follows it, and its events tell
// the tower when a dial is about to turn and when one is right.
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"

class TowerPuzzle;
class TowerPuzzleCell;

class TowerPuzzleDial : public engine::Component {
    NAURO_TYPE(TowerPuzzleDial, engine::Component)
public:
    enum class E_DIAL_SIDE { RIGHT = 0, LEFT = 1 };

    // A dial reached its angle / a dial is about to turn: the dial and its cell.
    static inline engine::Event<TowerPuzzleDial*, TowerPuzzleCell*> EventDialUnlocked;
    static inline engine::Event<TowerPuzzleDial*, TowerPuzzleCell*> EventDialLocked;

    // The part that turns about its local z axis; its authored local angles are the right ones.
    Ref<Transform> rotator;
    // The push button, moved in and out and lit through its material's "_Glow_ONOFF".
    Ref<engine::Renderer> greenButton;
    Ref<engine::AudioSource> dialRotatingAudio;
    Ref<engine::AudioSource> dialUnlockedAudio;
    E_DIAL_SIDE dialSide = E_DIAL_SIDE::RIGHT;
    Ref<engine::ParticleSystem> _clickedParticles;
    // Its second material's "_EmissionColor" shows the dial's lines.
    Ref<engine::Renderer> _dialRenderer;
    Color _linesCorrectColor{0.0f, 1.0f, 0.0f, 1.0f};

    static void Describe(engine::TypeBuilder<TowerPuzzleDial>& t);

    // The tap; bound to the dial's PuzzleButton.
    void DialButtonPressed();
    void RotateDial();
    // Whether the rotator shows the authored angle (a whole turn further counts too); the result is kept.
    bool IsUnlocked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckIfIsInUnlockRotation();
    void HandleEventStartedEpisodePart(int index, EpisodePart::PartType partType);
    void SetSecondMaterialEmission(const Color& color);
    void SetButtonGlow(float value);

    static constexpr int _MAX_RANDOM_ATTEMPTS = 101;

    bool _isUnlocked = false;
    Vector3 _unlockRotation{0.0f};
    Ref<TowerPuzzleCell> _towerPuzzleCell;
    Ref<TowerPuzzle> _towerPuzzle;
    int _randomAttemptsFailsafe = 0;
    bool _dialButtonActivated = false;
    Subscriptions _subs{this};
};
