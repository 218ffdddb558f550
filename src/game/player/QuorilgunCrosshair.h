#pragma once
// The beam weapon's screen-space crosshair: it glides to the enemy the beam is hitting (back to the centre when
// the beam stops or the enemy is lost), and grows and tints its centre dot while a damageable is under the screen
// centre. The HUD shows and hides it.
#include <string>

#include "game/Prelude.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Image;
class RectTransform;
} // namespace engine::ui
class IDamageable;
class QuorilGun;

class QuorilgunCrosshair : public engine::Component {
    NAURO_TYPE(QuorilgunCrosshair, engine::Component)
public:
    Ref<engine::ui::Image> crosshairImage;
    Ref<engine::ui::Image> crosshairCenterImage;
    std::string normalCrosshair; // the centre image's sprite
    Ref<engine::Animator> crosshairAnimator;
    Color crosshairCenterGazeColor = engine::Colors::red;
    float crosshairFollowSpeed = 10.0f;
    float aimedCrosshairScale = 1.0f;
    float aimedCrosshairLerpSpeed = 2.0f;
    Ref<QuorilGun> _quorilgun;
    Ref<engine::ui::RectTransform> _ownCanvasRectTransform; // the space the crosshair moves in

    static void Describe(engine::TypeBuilder<QuorilgunCrosshair>& t);

    QuorilgunCrosshair();
    ~QuorilgunCrosshair() override;

    void Show();
    void Hide();
    void ShowCrosshair(bool show);
    // Position in the crosshair's space (origin at its centre); the centre for a point behind the camera.
    Vector2 WorldToCanvasPos(const Vector3& worldPosition) const;
    void HandleEnemyEnterGaze(IDamageable* damageable);
    void HandleEnemyExitGaze();
    bool IsCrosshairVisible() const { return _isVisible; }
    bool IsAimingAtEnemy() const { return _aimingAtEnemy; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void FindWeapon();
    Vector2 SpaceSize() const;

    Ref<engine::ui::RectTransform> _rectTransform;
    Vector2 _uiOffset{0.0f};
    float _initCrosshairScale = 1.0f;
    bool _aimingAtEnemy = false;
    bool _isVisible = false;
    Subscriptions _subs{this};
};
