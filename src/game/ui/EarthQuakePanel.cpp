/*
 * Runs the quake on a clock started in OnEnable, which also hangs the second camera and the
 * falling dust on the main camera. Update derives the warp from the elapsed time and calls Close
 * when the time is up. Close takes the camera and dust back and may end the episode part, but
 * leaves the panel active until a delayed call hides it. The closing flag ties these steps
 * together: it keeps Update from closing twice and tells the delayed call whether hiding is still
 * wanted.
 */
#include "game/ui/EarthQuakePanel.h"

#include "game/framework/SystemManager.h"

void EarthQuakePanel::Describe(engine::TypeBuilder<EarthQuakePanel>& t) {
    t.Field("earthquakeTime", &EarthQuakePanel::earthquakeTime)
        .Field("closeDelay", &EarthQuakePanel::closeDelay)
        .Field("effectFadeTime", &EarthQuakePanel::effectFadeTime)
        .Field("effectStrength", &EarthQuakePanel::effectStrength)
        .Field("earthquakeCamera", &EarthQuakePanel::earthquakeCamera)
        .Field("cameraImage", &EarthQuakePanel::cameraImage)
        .Field("smokeParticles", &EarthQuakePanel::smokeParticles)
        .Field("worldEarthquakeParticles", &EarthQuakePanel::worldEarthquakeParticles)
        .Field("earthquakeEffectMaterial", &EarthQuakePanel::earthquakeEffectMaterial)
        .Field("isEpisodePart", &EarthQuakePanel::isEpisodePart);
    t.Method("Close", &EarthQuakePanel::Close);
}

void EarthQuakePanel::Awake() {
    // Taken before OnEnable first moves the particles to the main camera, so that every showing
    // can restore the same authored offset.
    if (worldEarthquakeParticles)
        _worldEarthquakeLocalPos = worldEarthquakeParticles->GetTransform().GetLocalPosition();
}

void EarthQuakePanel::OnEnable() {
    _currentEarthquakeTime = Time::time;
    _isClosing = false;
    engine::Camera* main = engine::Camera::Main();
    Transform* mainT = main ? &main->GetTransform() : nullptr;
    if (earthquakeCamera) {
        Transform& cam = earthquakeCamera->GetTransform();
        // With the local position and rotation reset below, this camera sits exactly on the main
        // one and follows it. Without a main camera it gets no parent.
        cam.SetParent(mainT, false);
        cam.SetLocalPosition(Vector3(0.0f));
        cam.SetLocalRotation(engine::QuaternionIdentity);
        earthquakeCamera->SetEnabled(true);
    }
    if (worldEarthquakeParticles) {
        Transform& dust = worldEarthquakeParticles->GetTransform();
        dust.SetParent(mainT, false);
        dust.SetLocalPosition(_worldEarthquakeLocalPos);
        dust.SetLocalRotation(engine::QuaternionIdentity);
    }
    if (cameraImage) cameraImage->SetEnabled(true);
    if (smokeParticles) smokeParticles->Play();
    if (worldEarthquakeParticles) worldEarthquakeParticles->Play();
    _isFadingIn = true;
}

void EarthQuakePanel::OnDisable() {
    StopParticles();
    if (cameraImage) cameraImage->SetEnabled(false);
    if (earthquakeCamera) earthquakeCamera->SetEnabled(false);
}

void EarthQuakePanel::SetWarp(float t) {
    // The fraction is clamped first, so callers may pass values below 0 or above 1.
    if (earthquakeEffectMaterial)
        earthquakeEffectMaterial->SetFloat(_MATERIAL_PROPERTY, Mathf::Lerp(0.0f, effectStrength, Mathf::Clamp01(t)));
}

void EarthQuakePanel::Update() {
    // With the defaults the warp rises from 0 to 2 s, holds at 0.3 until 6 s and then falls: at 7
    // s the fraction is (8 - 7) / 2 = 0.5, giving 0.15. Past 8 s it is negative and clamps to no
    // warp while the panel waits to be hidden. A fade time of zero jumps straight to full strength
    // and, at the end, straight to none.
    const float elapsed = Time::time - _currentEarthquakeTime;
    if (_isFadingIn) {
        const float t = effectFadeTime > 0.0f ? elapsed / effectFadeTime : 1.0f;
        SetWarp(t);
        if (t >= 1.0f) _isFadingIn = false;
    } else if (elapsed >= earthquakeTime - effectFadeTime) {
        SetWarp(effectFadeTime > 0.0f ? (earthquakeTime - elapsed) / effectFadeTime : 0.0f);
    }
    if (!_isClosing && elapsed >= earthquakeTime) Close();
}

void EarthQuakePanel::StopParticles() {
    if (smokeParticles) smokeParticles->Stop();
    if (worldEarthquakeParticles) worldEarthquakeParticles->Stop();
}

void EarthQuakePanel::Close() {
    Transform& self = GetTransform();
    if (earthquakeCamera) {
        // Back under the panel, so that the camera does not stay attached to the main camera after
        // the quake.
        earthquakeCamera->GetTransform().SetParent(&self, false);
        earthquakeCamera->SetEnabled(false);
    }
    if (worldEarthquakeParticles) worldEarthquakeParticles->GetTransform().SetParent(&self, false);
    if (cameraImage) cameraImage->SetEnabled(false);
    _isClosing = true;
    StopParticles();
    // The base Close is not called, because it would deactivate the panel at once and skip the
    // delay.
    if (isEpisodePart && EventPanelClosed.HasListeners()) EventPanelClosed.Raise();
    // A panel shown again before the delay is over (it is no longer closing) or gone since stays as it is.
    const Ref<EarthQuakePanel> self_(this);
    const auto hide = [self_] {
        if (self_ && self_->_isClosing) self_->GetGameObject().SetActive(false);
    };
    if (SystemManager* system = SystemManager::Instance())
        system->TimeExecution(closeDelay, hide);
    else
        Debug::LogWarning("EarthQuakePanel: no SystemManager in the scene to hide the panel later; it stays shown.");
}
