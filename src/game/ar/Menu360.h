#pragma once
// The 360-degree intro room: an idle video loop with random one-shot clips between, and the door button that
// fades in as the player turns towards the door (the world's back), unlocks for good once looked at squarely,
// and then leads on to the next scene when clicked.
#include <string>
#include <vector>

#include "game/Prelude.h"

namespace engine {
class Camera;
class VideoClip;
class VideoPlayer;
} // namespace engine
namespace engine::ui {
class Image;
}

namespace Menus {

class Menu360 : public engine::Component {
    NAURO_TYPE(Menu360, engine::Component)
public:
    std::string menus; // the scene loaded when the room is left
    Ref<engine::VideoPlayer> videoplayer;
    engine::VideoClip* videoIdle = nullptr;
    engine::VideoClip* openDoorVideo = nullptr; // its end leaves the room
    std::vector<engine::VideoClip*> randomVideos;
    float randomTimeMax = 5.0f; // greatest wait, in seconds, before a random clip
    Ref<engine::ui::Image> spriteButtonGlow;
    Ref<GameObject> spriteButtonGlowfX;
    Ref<engine::ui::Image> spriteButtonImage;
    float lookAtDoorPercentThreshold = 0.95f;

    ~Menu360() override;
    static void Describe(engine::TypeBuilder<Menu360>& t);

    // The door button: leaves the room once it is unlocked.
    void OnClick();
    void PlayRandomVideo();
    bool Unlocked() const { return _hasPassed360Menu; }
    Color ButtonColor() const { return _spriteButtonColors; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayIdleVideo();
    void PlayVideo(engine::VideoClip* clip, bool loop);
    void OnVideoEnd(engine::VideoPlayer& player);
    void LoadNextScene();
    void RemoveVideoEndHandler();

    Color _spriteButtonColors{1.0f};
    Ref<engine::Camera> _mainCam;
    bool _hasPassed360Menu = false;
    engine::EventToken _videoEndToken{};
    bool _listeningToVideoEnd = false;
};

} // namespace Menus
