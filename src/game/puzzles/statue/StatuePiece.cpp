/*
 * Carries one statue piece from its idle drift through a tap to its place and back. A tap or a
 * direct call passes the same lock test, then splits: a good piece is flown home by the master, a
 * wrong one is reported to it, and both get a scale punch. One flag marks the piece as placed and
 * another as in flight; callbacks handed to the master update them when a flight ends. Initialize
 * supplies the master, the effects and the renderer that the rest relies on.
 */
#include "game/puzzles/statue/StatuePiece.h"

#include "engine/render/Light.h"
#include "game/player/LumoGoggles.h"
#include "game/puzzles/statue/StatuePuzzleIntroAnimation.h"

namespace {
constexpr float kGoodPunch = 0.2f;
constexpr float kBadPunch = 0.3f;
} // namespace

void StatuePiece::Describe(engine::TypeBuilder<StatuePiece>& t) {
    t.Field("_shadowScaleFactor", &StatuePiece::_shadowScaleFactor);
    t.Method("ForceSelectPiece", &StatuePiece::ForceSelectPiece)
        .Method("ResetPiece", &StatuePiece::ResetPiece)
        .Method("DisableBlob", &StatuePiece::DisableBlob)
        .Method("SetMaterialLumoOn", &StatuePiece::SetMaterialLumoOn)
        .Method("SetMaterialLumoOff", &StatuePiece::SetMaterialLumoOff);
}

bool StatuePiece::LockInteraction() const {
    const bool masterLock = _master && _master->BadPieceInteractionLock();
    return _movedToFinalPlace || masterLock || !LumoGoggles::LumoVisionActive();
}

void StatuePiece::Initialize(StatuePuzzleIntroAnimation* master, engine::ParticleSystem* clickedPS,
                             GameObject* arBlobShadow) {
    _master = master;
    _randomRotSpeed = Random::Range(5.0f, 10.0f);
    const float x = Random::Range(-1.0f, 1.0f);
    const float y = Random::Range(-1.0f, 1.0f);
    const float z = Random::Range(-1.0f, 1.0f);
    _randomRotAxis = Vector3(x, y, z);
    _linkedBlob = arBlobShadow;
    _clickPS = clickedPS;
    // This multiplies the projector's current size, so a second call would compound it: a factor
    // of 2 applied twice gives four times the size.
    if (arBlobShadow)
        if (auto* projector = arBlobShadow->GetComponentInChildren<engine::Projector>(true))
            projector->orthographicSize *= _shadowScaleFactor;
    _mr = GetGameObject().GetComponent<engine::Renderer>();
    // Needs _mr from the line above, since SetMaterialParam does nothing without a renderer.
    SetMaterialLumoOff();
}

void StatuePiece::OnEnable() {
    _subs.Add(LumoGoggles::EventLumoGogglesVisionEnabled, this, &StatuePiece::SetMaterialLumoOn);
    _subs.Add(LumoGoggles::EventLumoGogglesVisionDisabled, this, &StatuePiece::SetMaterialLumoOff);
    _subs.Add(disableShadows, this, &StatuePiece::DisableBlob);
}

void StatuePiece::OnDisable() { _subs.Clear(); }

void StatuePiece::Update() {
    if (_tap.Update(GetGameObject())) ForceSelectPiece();
    // A zero axis gives no direction to turn about, so it is skipped.
    if (!_movedToFinalPlace && _randomRotAxis != Vector3(0.0f))
        GetTransform().Rotate(_randomRotAxis, Time::deltaTime * _randomRotSpeed, engine::Space::Self);
}

void StatuePiece::ForceSelectPiece() {
    if (LockInteraction()) return;
    const bool correct = CorrectPiece();
    Debug::Log(std::string("Tapped a statue piece.\nIsCorrect {") + (correct ? "True" : "False") + "}\nMovedToPlace {" +
               (_movedToFinalPlace ? "True" : "False") + "}");
    if (_clickPS) {
        _clickPS->GetTransform().SetPosition(GetTransform().GetPosition());
        _clickPS->Play();
    }
    if (correct) {
        _tweening = true;
        if (_master) {
            const Ref<StatuePiece> self(this);
            // The flight ends later, so the callback checks that the piece still exists. The
            // hologram stays until the piece has arrived.
            _master->AnimateToDefaultPos(GetTransform(), [self] {
                if (!self) return;
                if (self->_linkedHologram) self->_linkedHologram->SetActive(false);
                self->_tweening = false;
            });
        }
        // Set at the tap, not on arrival, so that further taps are refused and the drift stops
        // during the flight.
        _movedToFinalPlace = true;
        Punch(kGoodPunch);
    } else {
        if (_master) _master->BadPieceTouched();
        Punch(kBadPunch);
    }
    if (onTouched.HasListeners()) onTouched.Raise();
}

void StatuePiece::Punch(float factor) {
    // A new punch while one runs would start from a jolted scale and leave the piece resized for good: the
    // running one is ended at its rest scale first.
    Transform& t = GetTransform();
    if (_punch.IsActive()) {
        _punch.Kill();
        t.SetLocalScale(_punchRestScale);
    }
    _punchRestScale = t.GetLocalScale();
    // The punch grows with the piece: a rest scale of 2 and a factor of 0.3 give a punch of 0.6.
    _punch = engine::Tween::PunchScale(t, _punchRestScale * factor, kPunchTime);
}

void StatuePiece::ResetPiece() {
    if (!_movedToFinalPlace || _tweening) return;
    _tweening = true;
    if (_master) {
        const Ref<StatuePiece> self(this);
        // The placed flag is cleared only on arrival, so the piece stays locked and does not drift
        // on its way back.
        _master->AnimateToSemiCirclePos(GetTransform(), [self] {
            if (!self) return;
            self->_movedToFinalPlace = false;
            self->_tweening = false;
        });
    }
    if (_linkedHologram) _linkedHologram->SetActive(true);
}

void StatuePiece::DisableBlob() {
    if (_linkedBlob) _linkedBlob->SetActive(false);
}

void StatuePiece::SetMaterialParam(float value, const std::string& param) {
    if (!_mr) return;
    std::vector<engine::Material*> materials = _mr->GetSharedMaterials();
    for (engine::Material* material : materials)
        if (material) material->SetFloat(param, value);
    _mr->SetSharedMaterials(std::move(materials));
}

void VaxtorSymbolCollection::SetAllSymbols(bool value) {
    // Inactive objects are searched too, or symbols hidden by one call could not be found again by
    // the call that shows them.
    for (VaxtorSymbolCollection* symbol : engine::FindObjectsOfType<VaxtorSymbolCollection>(true))
        symbol->GetGameObject().SetActive(value);
}
