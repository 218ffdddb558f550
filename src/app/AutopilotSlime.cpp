#include "app/AutopilotSlime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/Slime2DScreenEffect.h"

namespace app {
namespace {

using engine::Vector2;

engine::ScriptedInput& Script() { return engine::Input::Scripted(); }

// A splash fainter than this no longer hides anything.
constexpr float kVisibleAlpha = 0.1f;
// Rows of the whole-screen rub, as a share of the screen width.
constexpr float kSweepStep = 1.0f / 20.0f;

// Whether the mask lets the splash show at a screen point: its slime is drawn where the mask is light.
bool MaskShows(const engine::Texture& mask, float x, float y) {
    const float u = x / static_cast<float>(engine::Screen::width);
    const float v = y / static_cast<float>(engine::Screen::height);
    const engine::Color c = mask.GetPixelNearest(u, v);
    return (c.r + c.g + c.b) / 3.0f > 0.5f;
}

} // namespace

void AutopilotSlime::Reset() {
    _wiping = false;
    _sweepAt.reset();
}

Slime2DScreenEffect* AutopilotSlime::Overlay() {
    if (!_overlay) _overlay = engine::FindObjectOfType<Slime2DScreenEffect>();
    return _overlay.Get();
}

std::optional<float> AutopilotSlime::LowestSlime() {
    const Slime2DScreenEffect* overlay = Overlay();
    const engine::ui::Image* splash = overlay ? overlay->slimeImageFront.Get() : nullptr;
    if (!splash || !splash->GetGameObject().IsActiveInHierarchy() || splash->GetAlpha() < kVisibleAlpha)
        return std::nullopt;
    const auto* rect = splash->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return std::nullopt;
    // The splash's rectangle on the screen, as its canvas shows it.
    const auto* canvas = splash->GetGameObject().GetComponentInParent<engine::ui::Canvas>();
    const engine::Camera* camera = canvas ? canvas->GetEventCamera() : nullptr;
    const auto corners = rect->GetWorldCorners();
    const Vector2 low = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const Vector2 high = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    const float width = static_cast<float>(engine::Screen::width), height = static_cast<float>(engine::Screen::height);
    const float xMin = std::clamp(std::min(low.x, high.x), 0.0f, width);
    const float xMax = std::clamp(std::max(low.x, high.x), 0.0f, width);
    const float yMin = std::clamp(std::min(low.y, high.y), 0.0f, height);
    const float yMax = std::clamp(std::max(low.y, high.y), 0.0f, height);
    // Without a mask the whole splash shows.
    const engine::Material* look = splash->material;
    const engine::Texture* mask = look ? look->GetTexture("_Mask") : nullptr;
    if (!mask || mask->GetWidth() == 0) return yMax > yMin ? std::optional<float>(yMin) : std::nullopt;
    const float step = std::max(1.0f, kLookStep * width);
    for (float y = yMin + step * 0.5f; y < yMax; y += step)
        for (float x = xMin + step * 0.5f; x < xMax; x += step)
            if (MaskShows(*mask, x, y)) return y;
    return std::nullopt;
}

bool AutopilotSlime::Wipe(bool beamInHand) {
    if (beamInHand) {
        Reset(); // the game gave the beam back: the screen is clear enough to fight
        return false;
    }
    if (!Script().IsIdle()) return _wiping; // a stroke still under way
    const std::optional<float> slime = LowestSlime();
    if (!slime && !_wiping) return false; // the beam is away for another reason
    _wiping = true;
    const float width = static_cast<float>(engine::Screen::width), height = static_cast<float>(engine::Screen::height);
    float y = 0.0f;
    if (slime) {
        y = *slime;
        _sweepAt.reset();
    } else {
        // Nothing shows, yet the beam stays away: rub the whole screen, bottom to top, and again.
        const float step = kSweepStep * width;
        if (!_sweepAt || *_sweepAt >= height) _sweepAt = step * 0.5f;
        y = *_sweepAt;
        *_sweepAt += step;
    }
    y = std::clamp(y, 1.0f, height - 1.0f);
    // Across the whole width, resting a moment at both ends.
    const Vector2 from(_leftToRight ? 0.0f : width, y), to(_leftToRight ? width : 0.0f, y);
    Script().Stroke({from, from, to, to}, kStrokeFrames);
    _leftToRight = !_leftToRight;
    ++_strokes;
    return true;
}

} // namespace app
