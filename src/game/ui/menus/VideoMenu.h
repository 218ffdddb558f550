#pragma once
// The intro's video page: plays a clip into a render texture of its own and closes itself through the menu
// stack when the clip ends (or its skip control closes it), then calls its close callback. The back key can't
// leave it.
#include <functional>
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/ui/menus/Menu.h"

namespace Menus {

class VideoMenu : public Menu {
    NAURO_TYPE(VideoMenu, Menu)
public:
    static constexpr float _MAX_ASPECT_RATIO_FILL = 0.65f;
    static constexpr float _MAX_ASPECT_RATIO_OFFSET_SIDES = 200.0f;

    Ref<engine::VideoPlayer> videoPlayer;
    Ref<engine::ui::RawImage> videoRenderImage;
    // Set by PlayVideo; called once the page has closed.
    std::function<void()> onVideoClose;

    static void Describe(engine::TypeBuilder<VideoMenu>& t);

    void PlayVideo(engine::VideoClip* videoClip, std::function<void()> onVideoClose);
    void OnVideoClick() {}
    void OnBackPressed() override {}
    void Close() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CreateNewRenderTexture();
    void Play(engine::VideoClip* videoClip);
    void OnVideoEnd(engine::VideoPlayer& player);

    std::unique_ptr<engine::RenderTexture> _renderTexture;
    Ref<engine::VideoPlayer> _endSource;
    engine::EventToken _endToken = 0;
};

} // namespace Menus
