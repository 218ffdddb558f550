#pragma once
// A prize panel: the reward model spins in fast while it grows, then waits for a tap anywhere; the tap plays the
// closing animation, the panel closes (its part ends) and a frame later the prize is redeemed. It announces each
// showing (the game-scene music fades out) and each hiding.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class PressData;
class RotateAround;
class ScaleOnEnable;

class PrizePanel : public BasePanel {
    NAURO_TYPE(PrizePanel, BasePanel)
public:
    static inline engine::Event<> OnPanelEnable;
    static inline engine::Event<> OnPanelDisable;

    static constexpr const char* _CAMERA_OBJECT_LAYER = "CameraObject";
    // Seconds of the closing animation before the panel closes.
    static constexpr float kCloseAnimationTime = 0.5f;

    struct PrizePanelData {
        enum class EPRIZE_TYPE { NONE = 0, BATTERY_EP4 = 1, BATTERY_EP6 = 2 };
        std::string title;
        std::string body;
        engine::Template* prizeObject = nullptr;
        float yEulerOffset = 0.0f;               // degrees
        float rotateComponentInitSpeed = 600.0f; // degrees per second while the reward grows in
        EPRIZE_TYPE prizeType = EPRIZE_TYPE::NONE;
        static void Describe(engine::TypeBuilder<PrizePanelData>& t) {
            t.Field("title", &PrizePanelData::title)
                .Field("body", &PrizePanelData::body)
                .Field("prizeObject", &PrizePanelData::prizeObject)
                .Field("yEulerOffset", &PrizePanelData::yEulerOffset)
                .Field("rotateComponentInitSpeed", &PrizePanelData::rotateComponentInitSpeed)
                .Field("prizeType", &PrizePanelData::prizeType);
        }
    };

    Ref<engine::ui::Text> title;
    Ref<engine::ui::Text> body;
    Ref<Transform> objectPositionReference;
    PrizePanelData prizePanelData;
    Ref<engine::Camera> objectCamera;
    Ref<GameObject> renderTextureObjectContainer;

    static void Describe(engine::TypeBuilder<PrizePanel>& t);

    void RedeemPrize();
    void Close() override;
    void CloseMenu();
    void SetInitRotationSpeed();
    GameObject* InstantiatedObject() const { return _instantiatedObject.Get(); }
    RotateAround* RotateComponent() const { return _rotateComponent.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleScaleEnded();
    void ActivateTapToClose();
    void CloseAnimation(const PressData& press);
    void ParentContainerBack();

    Ref<RotateAround> _rotateComponent;
    Ref<ScaleOnEnable> _scaleComponent;
    float _rotateOriginalSpeed = 20.0f;
    Ref<engine::Animator> _animator;
    Ref<GameObject> _instantiatedObject;
    Subscriptions _scaleSubs{this};
    Subscriptions _pressSubs{this};
};
