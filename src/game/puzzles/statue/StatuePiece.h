#pragma once
// One loose piece of the broken statue. Good pieces (tagged "GoodStatuePiece") belong to the figure the player
// rebuilds; the others are decoys. A piece drifts about a random axis until it is sent home, takes taps only
// while goggle vision is on, switches its materials' vision look with the vision, and hands every tap to its
// master, which flies the pieces.
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/Prelude.h"
#include "game/puzzles/ColliderTap.h"

class StatuePuzzleIntroAnimation;

class StatuePiece : public engine::Component {
    NAURO_TYPE(StatuePiece, engine::Component)
public:
    static constexpr const char* LUMO_MOD = "_LumoMod";
    static constexpr const char* kGoodPieceTag = "GoodStatuePiece";
    // Seconds of the scale punch of a tap.
    static constexpr float kPunchTime = 0.6f;

    // Every enabled piece hides its blob shadow on it; raised when the perspective stage begins.
    static inline Event<> disableShadows;

    // Raised after every accepted tap.
    Event<> onTouched;
    // Multiplies the size of the piece's blob shadow.
    float _shadowScaleFactor = 1.0f;

    static void Describe(engine::TypeBuilder<StatuePiece>& t);

    // True from the tap that sends a good piece home until a reset has brought it back to its slot.
    bool MovedToFinalPlace() const { return _movedToFinalPlace; }
    // True while the piece flies home or back to its slot.
    bool Tweening() const { return _tweening; }
    bool CorrectPiece() const { return GetGameObject().CompareTag(kGoodPieceTag); }
    bool LockInteraction() const;
    GameObject* LinkedHologram() const { return _linkedHologram.Get(); }
    GameObject* LinkedBlob() const { return _linkedBlob.Get(); }
    Vector3 RandomRotAxis() const { return _randomRotAxis; }
    float RandomRotSpeed() const { return _randomRotSpeed; }

    // Called once by the master while it saves the assembled statue.
    void Initialize(StatuePuzzleIntroAnimation* master, engine::ParticleSystem* clickedPS, GameObject* arBlobShadow);
    void SetLinkedHolo(GameObject* holo) { _linkedHologram = holo; }
    // Exactly what a tap on the piece does.
    void ForceSelectPiece();
    // Sends a placed good piece that is not in flight back to its slot.
    void ResetPiece();
    void DisableBlob();
    void SetMaterialLumoOn() { SetMaterialParam(1.0f, LUMO_MOD); }
    void SetMaterialLumoOff() { SetMaterialParam(0.0f, LUMO_MOD); }
    // Writes the float on every shared material of the piece's renderer (shared with other pieces alike).
    void SetMaterialParam(float value, const std::string& param);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Punch(float factor);

    bool _movedToFinalPlace = false;
    bool _tweening = false;
    Ref<StatuePuzzleIntroAnimation> _master;
    Ref<GameObject> _linkedHologram;
    Ref<GameObject> _linkedBlob;
    Ref<engine::ParticleSystem> _clickPS;
    Vector3 _randomRotAxis{0.0f, 1.0f, 0.0f};
    float _randomRotSpeed = 0.0f;
    Ref<engine::Renderer> _mr;
    engine::Tween _punch;
    Vector3 _punchRestScale{1.0f};
    ColliderTap _tap;
    Subscriptions _subs{this};
};

// Marks scene symbols that show only while goggle vision is on.
class VaxtorSymbolCollection : public engine::Component {
    NAURO_TYPE(VaxtorSymbolCollection, engine::Component)
public:
    // Shows or hides every marked object of the scene, inactive ones included.
    static void SetAllSymbols(bool value);
};
