#pragma once
// The HUD's hit flash: when the player is hurt it captures the picture at a quarter of the screen size and shows
// it over the screen, springing from an enlarged size back to normal, jumping from side to side with a shrinking
// amplitude and fading out within half a second, while an overlay in the attacking ghost's colour fades faster.
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "game/Prelude.h"

class ScreenShaker : public engine::Component {
    NAURO_TYPE(ScreenShaker, engine::Component)
public:
    float screenScale = 1.1f;    // the captured picture's starting scale factor
    float screenStrength = 0.0f; // the starting sideways jump, canvas units
    // The tinted full-screen overlay.
    Ref<engine::ui::Image> screen;
    float screenShakeTime = 0.5f; // seconds of unscaled time at time scale 1
    // Shows the captured picture.
    Ref<engine::ui::RawImage> screenshot;
    // Renders the scene for the capture; on only for that.
    Ref<engine::Camera> screenCamera;

    static void Describe(engine::TypeBuilder<ScreenShaker>& t);

    // Restarts the overlay and starts a shake (a new picture is captured).
    void ShowShakingScreen();
    // Ends any shake at once: picture hidden, overlay off.
    void HideShakingScreen();
    void SetColor(const Color& color);

    bool IsShakingScreen() const { return _isShakingScreen; }
    engine::Texture2D* ScreenshotTexture() const { return _screenshotTexture.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void StartShake();
    void EndShake();
    Routine CaptureRoutine();

    std::unique_ptr<engine::Texture2D> _screenshotTexture;
    std::unique_ptr<engine::RenderTexture> _screenshotRenderTexture;
    float _initScreenScale = 1.0f;
    bool _isShakingScreen = false;
    float _currentScreenShakeTime = 0.0f;
    Color _initScreenColor{1.0f};
    Color _targetScreenColor{1.0f, 1.0f, 1.0f, 0.0f};
    RoutineHandle _captureRoutine;
};
