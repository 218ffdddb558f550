/*
 * Runs a chain of clips on one video player and a door button driven by the view direction.
 * Starting the idle loop schedules a random one-shot clip, and the end of that clip starts the
 * idle loop again. Update turns the camera's direction into the button's opacity and sets the
 * one-way _hasPassed360Menu flag. That flag guards both ways out, the click and the end of
 * openDoorVideo.
 */
#include "game/ar/Menu360.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace Menus {

void Menu360::Describe(engine::TypeBuilder<Menu360>& t) {
    t.Field("menus", &Menu360::menus)
        .Field("videoplayer", &Menu360::videoplayer)
        .Field("videoIdle", &Menu360::videoIdle)
        .Field("openDoorVideo", &Menu360::openDoorVideo)
        .Field("randomVideos", &Menu360::randomVideos)
        .Field("randomTimeMax", &Menu360::randomTimeMax)
        .Field("spriteButtonGlow", &Menu360::spriteButtonGlow)
        .Field("spriteButtonGlowfX", &Menu360::spriteButtonGlowfX)
        .Field("spriteButtonImage", &Menu360::spriteButtonImage)
        .Field("lookAtDoorPercentThreshold", &Menu360::lookAtDoorPercentThreshold);
    t.Method("OnClick", &Menu360::OnClick).Method("PlayRandomVideo", &Menu360::PlayRandomVideo);
}

Menu360::~Menu360() = default;

void Menu360::Awake() {
    const bool wide = engine::SystemInfo::SupportsRenderTextureFormat(engine::RenderTextureFormat::ARGB64);
    Debug::Log(std::string("Menu360.targetDeviceSupportsRenderTexture * ARGB64 (R16G16B16A16_UNORM) * ? ") +
               (wide ? "True" : "False"));
    // The target drops to 8 bits a channel only on devices without the 16-bit format, and before
    // Start begins playback.
    if (!wide && videoplayer && videoplayer->targetTexture) {
        videoplayer->targetTexture->SetFormat(engine::RenderTextureFormat::ARGB32);
        Debug::Log(std::string("Menu360.RenderTextureFormat Set: ") + "ARGB32" + " (R8G8B8A8_UNORM)");
    }
    _mainCam = engine::Camera::Main();
}

void Menu360::Start() {
    PlayIdleVideo();
    if (videoplayer) {
        const Ref<Menu360> self = this;
        // The player can outlive this component, so the handler holds a Ref and tests it before
        // the call.
        _videoEndToken = videoplayer->EventLoopPointReached.Add([self](engine::VideoPlayer& player) {
            if (self) self->OnVideoEnd(player);
        });
        _listeningToVideoEnd = true;
    }
    _hasPassed360Menu = false;
}

void Menu360::OnDestroy() { RemoveVideoEndHandler(); }

void Menu360::RemoveVideoEndHandler() {
    // The player's event goes with the player: only a living one is told.
    if (_listeningToVideoEnd && videoplayer) videoplayer->EventLoopPointReached.Remove(_videoEndToken);
    // Makes a second call harmless: OnClick removes the handler, and OnDestroy comes here again.
    _listeningToVideoEnd = false;
}

void Menu360::PlayVideo(engine::VideoClip* clip, bool loop) {
    if (!videoplayer) return;
    videoplayer->SetClip(clip);
    videoplayer->isLooping = loop;
    videoplayer->Play();
}

void Menu360::PlayIdleVideo() {
    PlayVideo(videoIdle, true);
    // The delay lies between 0 and randomTimeMax seconds, and the name must match the one
    // registered in Describe.
    Invoke("PlayRandomVideo", Random::Range(0.0f, randomTimeMax));
}

void Menu360::PlayRandomVideo() {
    if (randomVideos.empty()) {
        Debug::LogError("Menu360 '" + GetGameObject().name +
                        "': randomVideos is empty, so no random clip can play; add at least one. The idle loop "
                        "goes on.");
        return;
    }
    // The indexing relies on an exclusive upper bound: 3 clips give 0, 1 or 2.
    const int index = Random::Range(0, static_cast<int>(randomVideos.size()));
    PlayVideo(randomVideos[static_cast<size_t>(index)], false);
}

void Menu360::OnVideoEnd(engine::VideoPlayer& player) {
    engine::VideoClip* clip = player.GetClip();
    // The idle clip reaches this point on every pass. Going on would restart it and schedule one
    // more random clip each time.
    if (clip == videoIdle) return;
    if (clip == openDoorVideo) {
        LoadNextScene();
        return;
    }
    PlayIdleVideo();
}

void Menu360::OnClick() {
    // A click on the locked door does nothing: the room plays on, clip ends and all.
    if (!_hasPassed360Menu) return;
    // Removed before the load, so a clip that ends meanwhile cannot ask for the scene a second
    // time.
    RemoveVideoEndHandler();
    LoadNextScene();
}

void Menu360::LoadNextScene() {
    // OnVideoEnd comes here without testing the lock, so the test is repeated.
    if (!_hasPassed360Menu) return;
    SceneManager::LoadScene(menus);
}

void Menu360::Update() {
    float alpha = 1.0f;
    if (!_hasPassed360Menu) {
        const Vector3 forward = _mainCam ? _mainCam->GetTransform().GetForward() : Vector3(0.0f, 0.0f, 1.0f);
        // For a unit forward vector this is the cosine of the angle to the door: 1 when facing it,
        // 0.5 at 60 degrees, 0 side-on. A threshold of 0.95 unlocks within about 18 degrees.
        // Without a camera the result is -1, so the button stays invisible and locked.
        const float d = glm::dot(Vector3(0.0f, 0.0f, -1.0f), forward);
        if (d > 0.0f) {
            alpha = d;
            // The unlocking frame still draws with alpha d, say 0.96; from the next frame on alpha
            // is 1 wherever the player looks.
            if (d > lookAtDoorPercentThreshold) _hasPassed360Menu = true;
        } else {
            alpha = 0.0f;
        }
    }
    _spriteButtonColors.a = alpha;
    if (spriteButtonImage) spriteButtonImage->SetColor(_spriteButtonColors);
    if (spriteButtonGlow) spriteButtonGlow->SetEnabled(_hasPassed360Menu);
    if (spriteButtonGlowfX) spriteButtonGlowfX->SetActive(_hasPassed360Menu);
}

} // namespace Menus
