/*
 * Stores textures as rows of colours in memory and does all pixel access on them. Allocate sets
 * the size and clears the buffer, and writes pass through WritePixel, which drops those out of
 * range and rounds for 8-bit formats. A Texture2D has its pixels once sized, while a RenderTexture
 * only remembers its size until Create. The active render target is kept in the RenderSystem, and
 * ReadPixels copies from it or, when there is none, from the screen buffer.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

bool IsEightBit(TextureFormat f) { return f != TextureFormat::RGBAHalf && f != TextureFormat::RGBAFloat; }
bool IsEightBit(RenderTextureFormat f) {
    switch (f) {
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::ARGBFloat:
        case RenderTextureFormat::RGFloat:
        case RenderTextureFormat::RGHalf:
        case RenderTextureFormat::RFloat:
        case RenderTextureFormat::RHalf:
            return false;
        default:
            return true;
    }
}

// Out-of-range values are clamped before rounding to the nearest of 256 steps: 0.5 becomes
// 128/255, about 0.502, and 2.0 becomes 1.
float Quantise(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

// Largest side a texture may have here (as a phone's GPU limits it).
constexpr int kMaxSize = 8192;

} // namespace

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::ARGB32:
        case RenderTextureFormat::Depth:
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::Default:
        case RenderTextureFormat::ARGBFloat:
        case RenderTextureFormat::RHalf:
        case RenderTextureFormat::R8:
            return true;
        // Create refuses the formats that end here, such as RGHalf and RFloat, even though
        // IsEightBit knows them.
        default:
            return false;
    }
}

bool SystemInfo::SupportsTextureFormat(TextureFormat format) { return format != TextureFormat::ARGB4444; }

void Texture::Allocate(int width, int height, bool eightBit) {
    if (width < 0 || height < 0 || width > kMaxSize || height > kMaxSize) {
        Debug::LogError("Texture '" + name + "': a size of " + std::to_string(width) + " x " + std::to_string(height) +
                        " is not possible (at most " + std::to_string(kMaxSize) + " a side); it is left empty.");
        // One bad side empties the whole texture, so reads then give clear and writes do nothing.
        width = height = 0;
    }
    _width = width;
    _height = height;
    _eightBit = eightBit;
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color(0.0f));
}

Color Texture::GetPixel(int x, int y) const {
    // This must come before the clamps: with a width of 0 the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    if (_pixels.empty()) return Color(0.0f);
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    return _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
}

Color Texture::GetPixelNearest(float u, float v) const {
    // With a width of 4, u = 0.5 gives column 2, and u = 1 gives 4, which GetPixel clamps to 3.
    // Floor sends small negatives to -1, which clamps to 0.
    return GetPixel(static_cast<int>(std::floor(u * static_cast<float>(_width))),
                    static_cast<int>(std::floor(v * static_cast<float>(_height))));
}

void Texture::WritePixel(int x, int y, const Color& color) {
    // Writes outside are dropped, where reads clamp. The check for no pixels covers a render
    // texture that has a size but is not created.
    if (x < 0 || y < 0 || x >= _width || y >= _height || _pixels.empty()) return;
    Color c = color;
    if (_eightBit)
        for (int i = 0; i < 4; ++i)
            c[i] = Quantise(c[i]);
    _pixels[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)] = c;
}

void Texture::Fill(const Color& color) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            WritePixel(x, y, color);
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool) : _format(format) {
    Allocate(width, height, IsEightBit(format));
}

void Texture2D::LoadContent(const Json& content, LoadContext& ctx) {
    Asset::LoadContent(content, ctx);
    // Content textures are 8-bit; with the default fields this makes a single white pixel.
    Allocate(_contentWidth, _contentHeight, true);
    Fill(_contentColor);
}

void Texture2D::SetPixel(int x, int y, const Color& color) { WritePixel(x, y, color); }

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    // The count must match exactly, 16 for a 4 x 4 texture, so a wrong list changes nothing
    // instead of part of the image.
    if (colors.size() != _pixels.size()) {
        Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for a texture of " +
                        std::to_string(_pixels.size()) + " pixels (nothing changed).");
        return;
    }
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            WritePixel(x, y, colors[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)]);
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RenderTexture* active = RenderTexture::GetActive();
    const Texture& from = active ? static_cast<const Texture&>(*active) : RenderSystem::Get().ScreenBuffer();
    // The corner is rounded down and the size to the nearest whole: x = 10.7 starts at 10, and a
    // width of 2.5 copies 3 columns.
    const int x0 = static_cast<int>(std::floor(source.x)), y0 = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, sy = y0 + y;
            // Skipped here because GetPixel would clamp and smear the edge pixels; the destination
            // keeps what it had.
            if (sx < 0 || sy < 0 || sx >= from.GetWidth() || sy >= from.GetHeight()) continue;
            WritePixel(destX + x, destY + y, from.GetPixel(sx, sy));
        }
}

void Texture2D::Reinitialize(int width, int height) { Allocate(width, height, IsEightBit(_format)); }

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : _depth(depth), _format(format) {
    // Only the size is noted; the pixels, and the check of size and format, wait for Create.
    _width = width;
    _height = height;
    _eightBit = IsEightBit(format);
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create() {
    if (_created) return true;
    if (!SystemInfo::SupportsRenderTextureFormat(_format)) {
        Debug::LogError("RenderTexture '" + name + "': format " + std::to_string(static_cast<int>(_format)) +
                        " is not supported on this device; check SystemInfo.SupportsRenderTextureFormat first.");
        return false;
    }
    Allocate(_width, _height, IsEightBit(_format));
    _created = true;
    return true;
}

void RenderTexture::SetFormat(RenderTextureFormat format) {
    if (format == _format) return;
    // The old pixels go with the old format, and the next Create checks whether the new one is
    // supported.
    if (_created) Release();
    _format = format;
}

void RenderTexture::Release() {
    _pixels.clear();
    // clear alone would keep the capacity. The size stays, so Create can make the buffer again,
    // cleared.
    _pixels.shrink_to_fit();
    _created = false;
}

RenderTexture* RenderTexture::GetActive() { return RenderSystem::Get().active.Get(); }
void RenderTexture::SetActive(RenderTexture* target) {
    // Created before it becomes active, so that ReadPixels finds a buffer to read.
    if (target) target->Create();
    RenderSystem::Get().active = target;
}

} // namespace engine
