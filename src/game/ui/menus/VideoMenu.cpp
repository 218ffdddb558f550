/*
 * Plays a clip through a render texture that the page owns and shows in its image. PlayVideo
 * stores the close callback, makes the texture and starts the player; the player's end event leads
 * to Close, which closes the menu and then runs the callback. OnDestroy detaches the listener and
 * the texture from objects that may outlive the page.
 */
#include "game/ui/menus/VideoMenu.h"

#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"

namespace Menus {

void VideoMenu::Describe(engine::TypeBuilder<VideoMenu>& t) {
    t.Field("videoPlayer", &VideoMenu::videoPlayer).Field("videoRenderImage", &VideoMenu::videoRenderImage);
    t.Method("OnVideoClick", &VideoMenu::OnVideoClick);
}

void VideoMenu::Start() {
    if (!videoPlayer) return;
    // The player is remembered apart from the public field, so OnDestroy removes the listener from
    // the same player even if that field has changed since.
    _endSource = videoPlayer;
    // The listener holds a Ref and tests it, so an end event arriving after the page is gone does
    // nothing.
    const Ref<VideoMenu> self(this);
    _endToken = videoPlayer->EventLoopPointReached.Add([self](engine::VideoPlayer& player) {
        if (self) self->OnVideoEnd(player);
    });
}

void VideoMenu::OnDestroy() {
    if (_endSource) _endSource->EventLoopPointReached.Remove(_endToken);
    // Cleared only if the player still points at this page's texture, which is freed along with
    // the page; a texture set by others stays.
    if (videoPlayer && videoPlayer->targetTexture.Get() == _renderTexture.get()) videoPlayer->targetTexture = nullptr;
    if (videoRenderImage && videoRenderImage->texture.Get() == _renderTexture.get())
        videoRenderImage->texture = nullptr;
}

void VideoMenu::PlayVideo(engine::VideoClip* videoClip, std::function<void()> onClose) {
    SetEnabled(true);
    onVideoClose = std::move(onClose);
    CreateNewRenderTexture();
    Play(videoClip);
}

void VideoMenu::CreateNewRenderTexture() {
    if (!videoPlayer) return;
    engine::RenderTexture* current = videoPlayer->targetTexture.Get();
    // Content can't describe a render texture here: without one to copy, the page makes one of the screen's size.
    auto made = current ? std::make_unique<engine::RenderTexture>(current->GetWidth(), current->GetHeight(),
                                                                  current->GetDepth(), current->GetFormat())
                        : std::make_unique<engine::RenderTexture>(Screen::width, Screen::height, 0);
    if (videoRenderImage) videoRenderImage->texture = made.get();
    videoPlayer->targetTexture = made.get();
    // The previous texture is freed here, after the image and the player have been given the new
    // one.
    _renderTexture = std::move(made);
}

void VideoMenu::Play(engine::VideoClip* videoClip) {
    if (!videoPlayer) {
        Debug::LogError("VideoMenu " + GetName() + " has no videoPlayer");
        return;
    }
    videoPlayer->SetClip(videoClip);
    const float aspect = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    // A 1080 by 1920 screen has an aspect of 0.5625 and keeps its layout; 1536 by 2048 gives 0.75
    // and is inset by 200 on both sides. The side offsets are set, not added, so playing again
    // does not narrow the picture further.
    if (aspect > _MAX_ASPECT_RATIO_FILL && videoRenderImage) {
        // Wide screens get a narrower picture.
        auto& rect = videoRenderImage->GetRectTransform();
        rect.SetOffsetMin(Vector2(_MAX_ASPECT_RATIO_OFFSET_SIDES, rect.GetOffsetMin().y));
        rect.SetOffsetMax(Vector2(-_MAX_ASPECT_RATIO_OFFSET_SIDES, rect.GetOffsetMax().y));
    }
    videoPlayer->Play();
}

void VideoMenu::OnVideoEnd(engine::VideoPlayer&) { Close(); }

void VideoMenu::Close() {
    Menu::Close();
    if (onVideoClose) onVideoClose();
}

} // namespace Menus
