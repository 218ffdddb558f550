/*
 * Builds a rotating reward model in Awake and takes each showing through a chain of callbacks.
 * OnEnable sets the fast spin and starts the scale-in; its end restores the normal spin and arms
 * the tap; the tap enables the animator and schedules CloseMenu, which closes the panel and
 * redeems the prize a frame later. The model's container leaves the panel's hierarchy for the
 * showing and returns afterwards. Tap and scale subscriptions are kept apart because the first tap
 * drops only its own.
 */
#include "game/ui/PrizePanel.h"

#include "game/framework/SystemManager.h"
#include "game/input/InputManager.h"
#include "game/player/utilities/ActivationScripts.h"
#include "game/player/utilities/TransformScripts.h"
#include "game/saves/PlayerData.h"

using PrizeType = PrizePanel::PrizePanelData::EPRIZE_TYPE;

void PrizePanel::Describe(engine::TypeBuilder<PrizePanel>& t) {
    t.Field("title", &PrizePanel::title)
        .Field("body", &PrizePanel::body)
        .Field("objectPositionReference", &PrizePanel::objectPositionReference)
        .Field("prizePanelData", &PrizePanel::prizePanelData)
        .Field("objectCamera", &PrizePanel::objectCamera)
        .Field("renderTextureObjectContainer", &PrizePanel::renderTextureObjectContainer);
    t.Method("Close", &PrizePanel::Close)
        .Method("CloseMenu", &PrizePanel::CloseMenu)
        .Method("RedeemPrize", &PrizePanel::RedeemPrize)
        .Method("SetInitRotationSpeed", &PrizePanel::SetInitRotationSpeed);
}

void PrizePanel::Awake() {
    _animator = GetComponent<engine::Animator>();
    if (prizePanelData.prizeObject) {
        // Without a position reference the model starts at zero with no rotation.
        const Vector3 position = objectPositionReference ? objectPositionReference->GetPosition() : Vector3(0.0f);
        const Quaternion rotation =
            objectPositionReference ? objectPositionReference->GetRotation() : engine::QuaternionIdentity;
        Transform* parent = renderTextureObjectContainer ? &renderTextureObjectContainer->GetTransform() : nullptr;
        _instantiatedObject = engine::Instantiate(*prizePanelData.prizeObject, position, rotation, parent);
    }
    if (GameObject* reward = _instantiatedObject.Get()) {
        _rotateComponent = reward->AddComponent<RotateAround>();
        _rotateComponent->offset = prizePanelData.yEulerOffset;
        // Read before OnEnable overwrites the speed with rotateComponentInitSpeed;
        // SetInitRotationSpeed later puts this value back.
        _rotateOriginalSpeed = _rotateComponent->rotationSpeed;
        _scaleComponent = reward->AddComponent<ScaleOnEnable>();
        SystemManager::SetLayerRecursive(reward->GetTransform(), LayerMask::NameToLayer(_CAMERA_OBJECT_LAYER));
    } else {
        Debug::LogError("PrizePanel '" + GetGameObject().name + "' has no prize object to show.");
    }
    if (title) title->SetText(prizePanelData.title);
    if (body) body->SetText(prizePanelData.body);
}

void PrizePanel::OnEnable() {
    if (_scaleComponent) {
        _scaleSubs.Add(_scaleComponent->EventScaleEnded, this, &PrizePanel::HandleScaleEnded);
        // The scale-in switches itself off when done; a later showing must grow (and arm the tap) again.
        _scaleComponent->SetEnabled(true);
    }
    if (_rotateComponent) _rotateComponent->rotationSpeed = prizePanelData.rotateComponentInitSpeed;
    if (renderTextureObjectContainer) {
        Transform& container = renderTextureObjectContainer->GetTransform();
        // As a root object with scale 1 the container no longer follows the panel's transform, so
        // scaling the panel does not resize the model.
        container.SetParent(nullptr, true);
        container.SetLocalScale(Vector3(1.0f));
    }
    // The animator stays off until CloseAnimation switches it on, so the closing animation does
    // not run while the prize is being shown.
    if (_animator) _animator->SetEnabled(false);
    if (OnPanelEnable.HasListeners()) OnPanelEnable.Raise();
}

void PrizePanel::OnDisable() {
    if (OnPanelDisable.HasListeners()) OnPanelDisable.Raise();
    _pressSubs.Clear();
    _scaleSubs.Clear();
    // The container goes back one frame after the hiding, or at once without a SystemManager. The
    // callback holds a Ref and tests it, as the panel may be gone by then.
    const Ref<PrizePanel> self(this);
    if (SystemManager* system = SystemManager::Instance())
        system->NextFramesExecution(1, [self] {
            if (self) self->ParentContainerBack();
        });
    else
        ParentContainerBack();
}

void PrizePanel::OnDestroy() {
    if (objectCamera) objectCamera->targetTexture = nullptr;
}

void PrizePanel::HandleScaleEnded() {
    SetInitRotationSpeed();
    ActivateTapToClose();
}

// Restores the speed saved in Awake, not rotateComponentInitSpeed: the default 600 of the grow-in
// gives way to the component's own value.
void PrizePanel::SetInitRotationSpeed() {
    if (_rotateComponent) _rotateComponent->rotationSpeed = _rotateOriginalSpeed;
}

void PrizePanel::ActivateTapToClose() { _pressSubs.Add(InputManager::EventPress, this, &PrizePanel::CloseAnimation); }

void PrizePanel::CloseAnimation(const PressData&) {
    // Dropping the subscription first keeps a second tap within the 0.5 s from scheduling
    // CloseMenu again.
    _pressSubs.Clear();
    if (_animator) _animator->SetEnabled(true);
    Invoke("CloseMenu", kCloseAnimationTime);
}

void PrizePanel::CloseMenu() {
    Close();
    const Ref<PrizePanel> self(this);
    if (SystemManager* system = SystemManager::Instance())
        system->NextFramesExecution(1, [self] {
            if (self) self->RedeemPrize();
        });
    else
        RedeemPrize();
}

// Brings the container back without waiting for the deferred call from OnDisable; when that call
// follows, it only sets the same parent again.
void PrizePanel::Close() {
    BasePanel::Close();
    ParentContainerBack();
}

void PrizePanel::ParentContainerBack() {
    if (renderTextureObjectContainer) renderTextureObjectContainer->GetTransform().SetParent(&GetTransform(), true);
}

void PrizePanel::RedeemPrize() {
    switch (prizePanelData.prizeType) {
        case PrizeType::BATTERY_EP6:
            PlayerData::BatteryCollectedEpisode6(true);
            break;
        case PrizeType::BATTERY_EP4:
            PlayerData::BatteryCollectedEpisode4(true);
            break;
        case PrizeType::NONE:
            break;
    }
}
