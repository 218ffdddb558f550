/*
 * Lays a captured picture of the scene over the screen and animates it briefly while a coloured
 * overlay fades. ShowShakingScreen stores the start time and launches a capture routine that
 * spreads its rendering and copying over several frames. Meanwhile Update derives one progress
 * value from the start time and takes the scale, the sideways offset and both fades from it, so
 * the animation does not wait for the picture. Awake must have run first, since it makes the two
 * textures the routine uses.
 */
#include "game/effects/ScreenShaker.h"

#include <limits>

#include "engine/math/VectorMath.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/SystemManager.h"

namespace {
constexpr int kCaptureDivisor = 4;
constexpr int kCaptureDepthBits = 16;
constexpr float kTintShare = 4.0f; // the tint is gone after a quarter of the shake
} // namespace

void ScreenShaker::Describe(engine::TypeBuilder<ScreenShaker>& t) {
    t.Field("screenScale", &ScreenShaker::screenScale)
        .Field("screenStrength", &ScreenShaker::screenStrength)
        .Field("screen", &ScreenShaker::screen)
        .Field("screenShakeTime", &ScreenShaker::screenShakeTime)
        .Field("screenshot", &ScreenShaker::screenshot)
        .Field("screenCamera", &ScreenShaker::screenCamera);
    t.Method("ShowShakingScreen", &ScreenShaker::ShowShakingScreen)
        .Method("HideShakingScreen", &ScreenShaker::HideShakingScreen);
}

// Both capture targets share one size, so the pixel copy needs no scaling; a 1920 x 1080 screen
// gives 480 x 270. The overlay's x scale at this point becomes the base for the picture's scale in
// Update.
void ScreenShaker::Awake() {
    const int w = Screen::width / kCaptureDivisor;
    const int h = Screen::height / kCaptureDivisor;
    _screenshotTexture = std::make_unique<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    _screenshotRenderTexture = std::make_unique<engine::RenderTexture>(w, h, kCaptureDepthBits);
    if (screen)
        if (auto* rect = screen->GetGameObject().GetComponent<engine::ui::RectTransform>())
            _initScreenScale = rect->GetTransform().GetLocalScale().x;
    SetColor(screen ? screen->GetColor() : Color(1.0f));
    if (screenCamera) {
        screenCamera->SetEnabled(false);
        engine::Camera* main = engine::Camera::Main();
        Transform& cam = screenCamera->GetTransform();
        // With a zero offset under the main camera, the capture camera follows its viewpoint
        // without further code.
        cam.SetParent(main ? &main->GetTransform() : nullptr, false);
        cam.SetLocalPosition(Vector3(0.0f));
        cam.SetLocalRotation(engine::QuaternionIdentity);
    }
}

// Update fades from the stored colour, not from the overlay's present one, so a call during a
// shake takes effect at the current progress. The two ends differ in alpha alone, which keeps the
// tint constant.
void ScreenShaker::SetColor(const Color& color) {
    if (screen) screen->SetColor(color);
    _initScreenColor = color;
    _targetScreenColor = Color(color.r, color.g, color.b, 0.0f);
}

void ScreenShaker::ShowShakingScreen() {
    if (screen) {
        screen->GetGameObject().SetActive(false);
        screen->GetGameObject().SetActive(true);
    }
    StartShake();
}

void ScreenShaker::StartShake() {
    _isShakingScreen = true;
    _currentScreenShakeTime = Time::unscaledTime;
    // An earlier capture may still be waiting between frames, and two of them would share one
    // camera and the same textures.
    StopRoutine(_captureRoutine);
    _captureRoutine = StartRoutine(CaptureRoutine());
}

Routine ScreenShaker::CaptureRoutine() {
    if (screenCamera) screenCamera->SetEnabled(true);
    co_await EndOfFrame();
    if (screenCamera) {
        screenCamera->targetTexture = _screenshotRenderTexture.get();
        screenCamera->Render();
    }
    co_await NextFrame();
    engine::RenderTexture* previous = engine::RenderTexture::GetActive();
    // ReadPixels copies from the active render texture, so the capture target is made active for
    // the copy; Apply then uploads the pixels.
    engine::RenderTexture::SetActive(_screenshotRenderTexture.get());
    _screenshotTexture->ReadPixels(engine::Rect{0.0f, 0.0f, static_cast<float>(_screenshotTexture->GetWidth()),
                                                static_cast<float>(_screenshotTexture->GetHeight())},
                                   0, 0);
    _screenshotTexture->Apply();
    engine::RenderTexture::SetActive(previous);
    co_await NextFrame();
    if (screenCamera) screenCamera->targetTexture = nullptr;
    engine::RenderTexture::SetActive(nullptr);
    if (screenshot) {
        screenshot->texture = _screenshotTexture.get();
        screenshot->SetEnabled(true);
    }
    if (screenCamera) screenCamera->SetEnabled(false);
    co_await NextFrame();
}

void ScreenShaker::Update() {
    if (!_isShakingScreen) return;
    // While paused the divisor is infinite: the shake stands at its start.
    const float divisor =
        Time::timeScale > 0.0f ? screenShakeTime / Time::timeScale : std::numeric_limits<float>::infinity();
    // With screenShakeTime 0.5 and time scale 0.5 the divisor is 1, so 0.25 s of unscaled time
    // gives t = 0.25.
    const float t = (Time::unscaledTime - _currentScreenShakeTime) / divisor;
    const Color current = screen ? screen->GetColor() : Color(1.0f);
    if (screenshot) {
        screenshot->SetColor(Color(current.r, current.g, current.b, 1.0f - t));
        if (auto* rect = screenshot->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
            rect->GetTransform().SetLocalScale(Vector3(_initScreenScale * SystemManager::Spring(screenScale, 1.0f, t)));
            // The sign of the last offset picks the opposite side, so the picture changes sides
            // from frame to frame.
            const float side = rect->GetAnchoredPosition().x >= 0.0f ? 1.0f : -1.0f;
            rect->SetAnchoredPosition(Vector2(-side * SystemManager::EaseOutQuad(screenStrength, 0.0f, t), 0.0f));
        }
    }
    // At t = 0.125 the overlay is half faded; from t = 0.25 on the clamp holds it at alpha 0.
    if (screen) screen->SetColor(engine::Lerp(_initScreenColor, _targetScreenColor, Mathf::Clamp01(kTintShare * t)));
    if (t >= 1.0f) {
        EndShake();
        if (screenshot) screenshot->SetEnabled(false);
        if (screen) screen->GetGameObject().SetActive(false);
    }
}

void ScreenShaker::EndShake() { _isShakingScreen = false; }

void ScreenShaker::HideShakingScreen() {
    // The routine's last steps would switch the picture on again after it was hidden, so it has to
    // be stopped as well.
    StopRoutine(_captureRoutine);
    EndShake();
    if (screenshot) screenshot->SetEnabled(false);
    if (screen) screen->GetGameObject().SetActive(false);
}
