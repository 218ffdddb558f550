/*
 * Reads the menu afresh from the labels and images that show, and queues at most one tap per call.
 * BeforeFrame first uses up the cooldown left by the last tap, then lets ShowingPage choose the
 * case and looks for a target that leads to the wanted page or card. No page is remembered between
 * calls, so a tap that changed nothing is tried again once the cooldown has run out.
 */
#include "app/AutopilotMenu.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

constexpr int kFramesAfterATap = 30;
constexpr float kPageTitleSize = 64.0f; // the big title at the top of a page, not a footer label

// The screen point at the centre of a visible rectangle; false when it lies off the screen.
bool OnScreen(const engine::ui::RectTransform& rect, engine::Vector2& screenPoint) {
    const engine::Vector3 world = rect.GetTransform().TransformPoint(engine::Vector3(rect.GetRect().GetCenter(), 0.0f));
    const auto* canvas = rect.GetGameObject().GetComponentInParent<engine::ui::Canvas>();
    const engine::Camera* camera = nullptr;
    // The camera stays null for an overlay canvas, whose world coordinates are already screen
    // pixels.
    if (canvas && canvas->GetEffectiveRenderMode() != engine::ui::RenderMode::ScreenSpaceOverlay)
        camera = canvas->GetRootCanvas().worldCamera.Get();
    screenPoint = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, world);
    // The far edges are excluded: on a screen 1080 wide, x = 1079.5 passes and 1080 does not. The
    // point is written even when the answer is false, so use it only on true.
    return screenPoint.x >= 0.0f && screenPoint.y >= 0.0f &&
           screenPoint.x < static_cast<float>(engine::Screen::width) &&
           screenPoint.y < static_cast<float>(engine::Screen::height);
}

} // namespace

bool AutopilotMenu::VisibleText(const std::string& text, engine::Vector2& screenPoint) {
    for (engine::ui::MeshText* label : engine::FindObjectsOfType<engine::ui::MeshText>())
        if (label->IsActiveAndEnabled() && label->GetText() == text && OnScreen(label->GetRectTransform(), screenPoint))
            return true;
    return false;
}

AutopilotMenu::Page AutopilotMenu::ShowingPage() {
    for (engine::ui::MeshText* label : engine::FindObjectsOfType<engine::ui::MeshText>()) {
        // The size test keeps the gallery's small EPISODES tab from passing for the page title.
        if (!label->IsActiveAndEnabled() || label->fontSize < kPageTitleSize) continue;
        if (label->GetText() == "EPISODES") return Page::Episodes;
    }
    engine::Vector2 at;
    // The gallery shows its footer without the page title.
    return VisibleText("CONTAINMENT", at) ? Page::Gallery : Page::None;
}

bool AutopilotMenu::HighlightedCard(engine::Vector2& screenPoint) {
    // The next episode to play is the card that glows.
    for (engine::ui::Image* image : engine::FindObjectsOfType<engine::ui::Image>()) {
        if (!image->IsActiveAndEnabled() || image->GetGameObject().name != "UnlockedVFX") continue;
        // The glow is a child of the card, so the tap goes to the parent's centre.
        const engine::Transform* card = image->GetTransform().GetParent();
        const auto* rect = card ? card->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
        if (rect && OnScreen(*rect, screenPoint)) return true;
    }
    return false;
}

void AutopilotMenu::Tap(const engine::Vector2& at) {
    engine::Input::Scripted().Tap(at, 2);
    _cooldown = kFramesAfterATap;
}

void AutopilotMenu::BeforeFrame(bool wantsEpisode) {
    // After a tap, 30 calls only count down; the 31st looks at the screen again.
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }
    engine::Vector2 at;
    switch (ShowingPage()) {
        case Page::Episodes:
            if (wantsEpisode && HighlightedCard(at)) {
                Tap(at);
                ++_cardTaps;
            } else if (!wantsEpisode && VisibleText("CONTAINMENT", at)) {
                Tap(at);
            }
            break;
        case Page::Gallery:
            if (wantsEpisode && VisibleText("EPISODES", at)) Tap(at);
            break;
        case Page::None:
            break;
    }
}

} // namespace app
