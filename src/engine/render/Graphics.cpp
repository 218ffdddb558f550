/*
 * Draws textures into pixel buffers on the CPU, using the active target and pixel projection held
 * in RenderSystem. Target picks the buffer for clearing and drawing, and DrawTexture maps a
 * rectangle through the projection before blending pixel by pixel. Blit borrows both pieces of
 * shared state and puts them back, while screen capture reads the screen whatever target is
 * active.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Create runs before the active texture is handed out, ahead of any use of its size or pixels.
Texture& Target() {
    RenderSystem& rs = RenderSystem::Get();
    if (RenderTexture* active = rs.active.Get()) {
        active->Create();
        return *active;
    }
    return rs.ScreenBuffer();
}

} // namespace

void GL::PushMatrix() {
    RenderSystem& rs = RenderSystem::Get();
    // The current projection stays in effect after a push; only a copy is saved.
    rs.matrixStack.push_back(rs.pixelMatrix);
}

void GL::PopMatrix() {
    RenderSystem& rs = RenderSystem::Get();
    if (rs.matrixStack.empty()) {
        Debug::LogError("GL.PopMatrix: no matrix was pushed; call GL.PushMatrix first.");
        return;
    }
    rs.pixelMatrix = rs.matrixStack.back();
    rs.matrixStack.pop_back();
}

void GL::LoadPixelMatrix() { RenderSystem::Get().pixelMatrix = {}; }

void GL::LoadPixelMatrix(float left, float right, float bottom, float top) {
    // DrawTexture divides by these differences. Reversed ranges are allowed and mirror the
    // picture.
    if (left == right || bottom == top) {
        Debug::LogError("GL.LoadPixelMatrix: an empty range maps nothing (left == right or bottom == top).");
        return;
    }
    RenderSystem::Get().pixelMatrix = {true, left, right, bottom, top};
}

// Fills the whole target, ignoring the pixel projection.
void GL::Clear(bool, bool clearColor, const Color& color, float) {
    if (clearColor) Target().Fill(color);
}

void Graphics::DrawTexture(const Rect& rect, const Texture* texture, const Material* material) {
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0) return;
    Texture& target = Target();
    const float tw = static_cast<float>(target.GetWidth()), th = static_cast<float>(target.GetHeight());
    const RenderSystem::PixelMatrix& m = RenderSystem::Get().pixelMatrix;
    // Without a projection the range equals the target's size, so coordinates pass through as
    // pixels. With a 0..100 range on a target 200 wide, a rect at x 10 and width 20 covers pixels
    // 20 to 60.
    const float left = m.set ? m.left : 0.0f, right = m.set ? m.right : tw;
    const float bottom = m.set ? m.bottom : 0.0f, top = m.set ? m.top : th;
    // The rectangle's corners in target pixels; a flipped projection flips the picture with it.
    const float ax = (rect.x - left) / (right - left) * tw, bx = (rect.x + rect.width - left) / (right - left) * tw;
    const float ay = (rect.y - bottom) / (top - bottom) * th,
                by = (rect.y + rect.height - bottom) / (top - bottom) * th;
    // A rect with no area would divide by zero when u and v are computed.
    if (ax == bx || ay == by) return;
    const Color tint = material && material->HasProperty("_Color") ? material->GetColor() : Colors::white;
    // A pixel is drawn when its centre lies in the half-open span, so rects sharing an edge never
    // draw the same pixel twice. Edges 2.5 and 5.5 give x0 = 2 and x1 = 5: centre 2.5 is in, 5.5
    // is out.
    const int x0 = std::max(0, static_cast<int>(std::ceil(std::min(ax, bx) - 0.5f)));
    const int x1 = std::min(target.GetWidth(), static_cast<int>(std::ceil(std::max(ax, bx) - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(std::min(ay, by) - 0.5f)));
    const int y1 = std::min(target.GetHeight(), static_cast<int>(std::ceil(std::max(ay, by) - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        // Measured from ay rather than the smaller edge, so v runs backwards when the rect is
        // flipped.
        const float v = (static_cast<float>(y) + 0.5f - ay) / (by - ay);
        for (int x = x0; x < x1; ++x) {
            const float u = (static_cast<float>(x) + 0.5f - ax) / (bx - ax);
            const Color src = texture->GetPixelNearest(u, v) * tint;
            const Color dst = target.GetPixel(x, y);
            const float a = src.a;
            // Half-transparent source over an opaque pixel mixes the colours equally and keeps
            // alpha at 0.5 + 1 * 0.5 = 1.
            target.WritePixel(x, y, Color(Vector3(src) * a + Vector3(dst) * (1.0f - a), a + dst.a * (1.0f - a)));
        }
    }
}

// State is saved before SetActive replaces it, and the projection is reset so the rect is in
// target pixels. Since drawing blends over cleared, transparent black, source (1, 0, 0, 0.5) lands
// as (0.5, 0, 0, 0.5). A null source leaves the target cleared.
void Graphics::Blit(const Texture* source, RenderTexture* dest, const Material* material) {
    RenderSystem& rs = RenderSystem::Get();
    const Ref<RenderTexture> previous = rs.active;
    const RenderSystem::PixelMatrix matrix = rs.pixelMatrix;
    RenderTexture::SetActive(dest);
    rs.pixelMatrix = {};
    Texture& target = Target();
    target.Fill(Color(0.0f));
    DrawTexture(Rect(0, 0, static_cast<float>(target.GetWidth()), static_cast<float>(target.GetHeight())), source,
                material);
    rs.active = previous;
    rs.pixelMatrix = matrix;
}

// The caller owns the returned copy, which later drawing does not change.
std::unique_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    const RenderTexture& screen = RenderSystem::Get().ScreenBuffer();
    auto shot = std::make_unique<Texture2D>(screen.GetWidth(), screen.GetHeight());
    for (int y = 0; y < screen.GetHeight(); ++y)
        for (int x = 0; x < screen.GetWidth(); ++x)
            shot->SetPixel(x, y, screen.GetPixel(x, y));
    return shot;
}

} // namespace engine
