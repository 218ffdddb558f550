#pragma once
// The off-screen arrow of an enemy (on a child of its template): while the enemy is outside the view an arrow at
// the screen edge points towards it, fading in and out, optionally with a small icon inside and optionally kept
// to the left and right edges. The arrows live under the HUD's TargetIndicatorsUIContainer.
#include <string>

#include "game/Prelude.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Image;
class RectTransform;
} // namespace engine::ui
class TargetIndicatorsUIContainer;

class TargetIndicator : public engine::Component {
    NAURO_TYPE(TargetIndicator, engine::Component)
public:
    static constexpr float _FADE_OUT_SPEED = 20.0f;     // colour blend rate per second
    static constexpr float _FADE_OUT_MIN_ALPHA = 0.01f; // a fade-out is complete below this alpha

    std::string m_targetIconOnScreen; // the arrow sprite
    std::string m_iconInsideArrow;    // the sprite inside the arrow; empty shows none
    bool preventFadeAnim = false;
    float m_edgeBuffer = 10.0f; // pixels
    Vector3 m_targetIconScale{1.0f};
    Vector3 m_iconInsideScale{1.0f};
    Vector2 m_iconInsidePositionOffset{0.0f};
    Vector3 rotationOffset{0.0f}; // degrees
    Color arrowColor = engine::Colors::white;
    bool useLeftRightIndicatorOnly = false;
    bool useOnlyLaterals = false;
    float lateralsDimension = 0.0f; // percent of half the screen height
    float changeDirectionDirThreshold = 0.4f;
    float offscreenThresholdAdd = 0.0f; // pixels
    bool ShowDebugLines = false;

    static void Describe(engine::TypeBuilder<TargetIndicator>& t);

    TargetIndicator();
    ~TargetIndicator() override;

    void SetVisibility(bool value);
    void SetIconInsideSprite(const std::string& sprite);
    // The vector divided by the largest of 0 and its components; unchanged when none is positive.
    static Vector3 Vector3Maximize(const Vector3& vector);
    void InstantiateArrowIcon();
    void InstantiateIconInsideArrow();
    void UpdateTargetIconPosition();
    void UpdateTargetIconRotation();
    void UpdateIconInsideArrow();
    void DrawDebugLines();

    GameObject* ArrowObject() const;
    engine::ui::Image* ArrowImage() const { return m_iconImage.Get(); }
    engine::ui::Image* IconInsideImage() const { return m_iconInsideImage.Get(); }
    bool IsVisible() const { return _isVisible; }
    bool IsFadingOut() const { return _onFadeOutAnim; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetImagesColor(const Color& color);
    // Returns false when the arrow starts a fade-out instead of being placed this frame.
    bool ApplyLateralModes(float& x, float& y, float clampedX, bool offscreen);

    Ref<engine::Camera> mainCamera;
    Ref<engine::ui::RectTransform> m_icon;
    Ref<engine::ui::RectTransform> m_iconInside;
    Ref<engine::ui::Image> m_iconImage;
    Ref<engine::ui::Image> m_iconInsideImage;
    bool m_isShowingIcon = false;
    bool _isVisible = true;
    Ref<TargetIndicatorsUIContainer> _targetIndicatorsContainer;
    bool _wasFacingRight = false;
    bool _onFadeOutAnim = false;
    bool _wasFadingOut = false;
};
