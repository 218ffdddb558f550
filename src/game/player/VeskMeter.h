#pragma once
// The detector meter, held in the card puzzle: it probes straight ahead from the screen centre and, while it
// points at the monster card, lights its monster ball, beeps, and opens its wings the more the closer the card
// is, with a red glow and a rising signal pitch that follow the wings. Its display shows the card to look for.
// Shown and hidden by the tool selector; it glides after its hand reference.
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "game/Prelude.h"
#include "game/puzzles/cards/ZenerCard.h"

namespace engine {
class Animator;
}
class AudioCaller;

class VeskMeter : public engine::Component {
    NAURO_TYPE(VeskMeter, engine::Component)
public:
    static constexpr const char* _ANIM_WINGS_OPEN_BLEND_PARAM = "Blend";
    static constexpr const char* _ANIM_RED_LED_LAYER_NAME = "Red_Glow";
    // Upper bound of the wing target.
    static constexpr float kMaxWingsOpenBlendValue = 5.0f;

    float openWingsSpeed = 1.0f;           // wing target change per second
    int monsterCardLayer = 0;              // mask of what the probe hits
    float minDistanceToMonsterCard = 0.5f; // metres; wing target = this / distance to the monster card
    float openWingsThreshold = 0.1f;       // dead band around the wing target
    // The display's card pictures, one per card type in type order (SQUARE first).
    std::vector<Ref<GameObject>> lcdDisplayCardsList;
    Ref<GameObject> lcdDisplayMonsterBall;
    float wingsLerpSpeed = 5.0f;
    Ref<AudioCaller> beepCaller;   // clip 0: the beep
    Ref<AudioCaller> signalCaller; // clip 0: the continuous signal

    static void Describe(engine::TypeBuilder<VeskMeter>& t);

    void Show();
    // Slides the meter out over 0.5 s, then deactivates it; nothing before the meter was created.
    void Hide();
    void Disable();
    void HideAllLcdDisplayCards();
    // Shows the picture of `cardType` on the display (the others hidden) and remembers it.
    void SetLCDDisplayCard(ZenerCard::E_CARD_TYPE cardType);
    ZenerCard::E_CARD_TYPE GetSelectedLCDDisplayCard() const { return _selectedLcdDisplayCard; }
    ZenerCard::E_CARD_TYPE SelectedLcdDisplayCard() const { return _selectedLcdDisplayCard; }
    // Wings, red glow and signal pitch at `value` (0 closed to 5 wide open).
    void SetOpenWingsValue(float value);
    // One frame's smoothing of the wings towards `value`.
    void LerpOpenWingsValue(float value);
    // Animation event: the beep, while the monster ball shows.
    void PlayVeskMeterBeepSFX();

    // What the last probe found, for the puzzle and the tests: the card, the monster card's distance (-1 while
    // none is aimed at) and the wing target.
    ZenerCard* CurrentAimedCard() const { return _currentAimedCard.Get(); }
    float DistanceToMonsterCard() const { return _distanceToMonsterCard; }
    float WingsOpenBlendValue() const { return _wingsOpenBlendValue; }
    void WingsOpenBlendValue(float value) { _wingsOpenBlendValue = value; }
    Vector3 FollowRefInitLocalPos() const { return _veskMeterFollowRefInitLocalPos; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Prepare();
    Routine AimRoutine();
    void ProbeFrame();

    int _animatorRedLedLayerInt = -1;
    Ref<ZenerCard> _currentAimedCard;
    Ref<engine::Animator> _animator;
    engine::Ray _sphereCastRay;
    float _sphereCastRadius = 0.5f;
    float _sphereCastDistance = 10.0f;
    float _wingsOpenBlendValue = 0.0f;
    float _distanceToMonsterCard = -1.0f;
    float _openWingsTargetValue = 0.0f;
    Vector3 _veskMeterFollowRefInitLocalPos{0.0f};
    Ref<Transform> _veskMeterFollowRef;
    bool _prepared = false;
    ZenerCard::E_CARD_TYPE _selectedLcdDisplayCard = ZenerCard::E_CARD_TYPE::SQUARE;
};
