/*
 * Updates world-space labels: the text variant turns to the main camera every frame, and the
 * status bar adds a fill on top of it. SetBarValue reuses SetSeconds for the number, then derives
 * one clamped share that drives both the tint and the width. Text, renderer and bar are each
 * optional and skipped when absent.
 */
#include "game/player/utilities/Billboards.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace NauroAR::Utilities {

void TextBillboard3D::Describe(engine::TypeBuilder<TextBillboard3D>& t) {
    t.Field("text", &TextBillboard3D::text).Field("lookAtCamera", &TextBillboard3D::lookAtCamera);
    t.Method("SetSeconds", &TextBillboard3D::SetSeconds).Method("SetText", &TextBillboard3D::SetText);
}

void TextBillboard3D::Update() {
    if (!lookAtCamera) return;
    if (const engine::Camera* camera = engine::Camera::Main())
        GetTransform().LookAt(camera->GetTransform().GetPosition());
}

void TextBillboard3D::SetSeconds(float seconds) {
    if (!text) return;
    // Rounding up keeps a count-down at 1 until the time has really run out: 2.1 shows 3, and 0
    // appears only at zero or below.
    text->SetText(seconds <= 0.0f ? std::string("0") : std::to_string(static_cast<long long>(std::ceil(seconds))));
}

void TextBillboard3D::SetText(std::string value) {
    if (text) text->SetText(std::move(value));
}

void StatusBarBillboard::Describe(engine::TypeBuilder<StatusBarBillboard>& t) {
    t.Field("meshRenderer", &StatusBarBillboard::meshRenderer)
        .Field("minimumColor", &StatusBarBillboard::minimumColor)
        .Field("maximumColor", &StatusBarBillboard::maximumColor)
        .Field("bar", &StatusBarBillboard::bar);
    t.Method("SetBarValue", &StatusBarBillboard::SetBarValue);
}

void StatusBarBillboard::SetBarValue(float current, float maxValue) {
    SetSeconds(current);
    // 0 / 0 would tint and scale the bar with NaN: an empty bar is what nothing out of nothing shows.
    const float share = current / maxValue;
    // The NaN test comes before the clamp, whose comparisons cannot be relied on for NaN. Other
    // extremes clamp normally: 15 of 10 gives 1, and 5 of 0 is infinity and also gives 1.
    const float c = std::isnan(share) ? 0.0f : Mathf::Clamp(share, 0.0f, 1.0f);
    // The tint is a straight blend: with the default colours a share of 0.25 gives red 0.75 and
    // green 0.25.
    if (meshRenderer) {
        if (engine::Material* material = meshRenderer->GetMaterial())
            material->SetColor("_BaseColor", minimumColor + (maximumColor - minimumColor) * c);
    }
    if (bar) {
        Transform& t = bar->GetTransform();
        const Vector3 scale = t.GetLocalScale();
        // Width alone carries the value; y and z keep the scale they had.
        t.SetLocalScale(Vector3(c, scale.y, scale.z));
    }
}

} // namespace NauroAR::Utilities
