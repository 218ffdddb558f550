/*
 * Keeps a coarse grid of dirty cells over the screen together with a screen-sized mask texture,
 * and turns player hits into slime levels. A hit picks a level and a material for the splash
 * effect, which later reports the area it covers to UpdateDirtMap. While the slime is active,
 * FixedUpdate turns a held mouse button into brush stamps that clean cells and draw on the mask.
 * The share of dirty cells is compared with the current level's threshold, and a crossing tells
 * the effect to announce the slime or to fade it out. Start builds the grid, and an empty grid
 * means that it has not run yet.
 */
#include "game/effects/SlimeEffectManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/enemies/Enemy.h"
#include "game/episodes/EpisodeManager.h"
#include "game/player/Player.h"

namespace {

// Draws into `target` with a top-left pixel projection, restoring the previous target and projection.
class MaskDrawing {
public:
    // The previous target is read in the initialiser, before the body replaces it. Passing the
    // height as the bottom edge and 0 as the top makes y grow downwards.
    MaskDrawing(engine::RenderTexture* target, int width, int height) : _previous(engine::RenderTexture::GetActive()) {
        engine::RenderTexture::SetActive(target);
        engine::GL::PushMatrix();
        engine::GL::LoadPixelMatrix(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
    }
    explicit MaskDrawing(engine::RenderTexture* target) : MaskDrawing(target, Screen::width, Screen::height) {}
    ~MaskDrawing() {
        engine::GL::PopMatrix();
        engine::RenderTexture::SetActive(_previous);
    }
    // A copy would pop the matrix and restore the target a second time when it is destroyed.
    MaskDrawing(const MaskDrawing&) = delete;
    MaskDrawing& operator=(const MaskDrawing&) = delete;

private:
    engine::RenderTexture* _previous;
};

} // namespace

void SlimeEffectManager::Describe(TypeBuilder<SlimeEffectManager>& t) {
    t.Field("brushTexture", &SlimeEffectManager::brushTexture)
        .Field("slimeCleanTexture", &SlimeEffectManager::slimeCleanTexture)
        .Field("slimeDirtTexture", &SlimeEffectManager::slimeDirtTexture)
        .Field("materialClearMask", &SlimeEffectManager::materialClearMask)
        .Field("slimeCamera", &SlimeEffectManager::slimeCamera)
        .Field("slimeScreenEffect", &SlimeEffectManager::slimeScreenEffect)
        .Field("audioSource", &SlimeEffectManager::audioSource)
        .Field("wipeAudioClip", &SlimeEffectManager::wipeAudioClip)
        .Field("dirtMapVisualizationImage", &SlimeEffectManager::dirtMapVisualizationImage)
        .Field("maskVisualizationImage", &SlimeEffectManager::maskVisualizationImage)
        .Field("brushSizeNormalized", &SlimeEffectManager::brushSizeNormalized)
        .Field("dirtMapWidth", &SlimeEffectManager::dirtMapWidth)
        .Field("normalizedDistanceBrushDraw", &SlimeEffectManager::normalizedDistanceBrushDraw)
        .Field("pitchRandomAdd", &SlimeEffectManager::pitchRandomAdd)
        .Field("cleanPercentageThresholds", &SlimeEffectManager::cleanPercentageThresholds)
        .Field("attackMaterialMap", &SlimeEffectManager::attackMaterialMap);
    t.Method("Debug_ButtonPressed_ShowSlime", &SlimeEffectManager::Debug_ButtonPressed_ShowSlime);
}

void SlimeEffectManager::Awake() {
    if (!slimeScreenEffect) slimeScreenEffect = engine::FindObjectOfType<Slime2DScreenEffect>();
    // The spacing between brush stamps in pixels: a share of 0.01 on a 1920 wide screen gives
    // 19.2.
    distanceBrushDraw = normalizedDistanceBrushDraw * static_cast<float>(Screen::width);
}

void SlimeEffectManager::Start() {
    const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
    if (dirtMapWidth < 1) {
        Debug::LogError("[SlimeEffectManager] dirtMapWidth must be at least 1, found " + std::to_string(dirtMapWidth) +
                        "; using 10.");
        dirtMapWidth = 10;
    }
    // Cells are square and the column count sets their size. With 10 columns on a 1920 x 1080
    // screen a cell is 192 pixels, and 1080 / 192 = 5.625 is rounded up to 6 rows, the last of
    // them just 120 pixels high on screen.
    dirtMapCellSize = width / static_cast<float>(dirtMapWidth);
    dirtMapHeight = static_cast<int>(std::ceil(height / dirtMapCellSize));
    dirtMap.assign(static_cast<size_t>(dirtMapWidth) * static_cast<size_t>(dirtMapHeight), false);
    _dirtyCells = 0;
    if (engine::ui::RawImage* image = dirtMapVisualizationImage.Get()) {
        dirtMapTexture =
            std::make_unique<engine::Texture2D>(dirtMapWidth, dirtMapHeight, engine::TextureFormat::RGBA32, false);
        dirtMapTexture->filterMode = engine::FilterMode::Point;
        image->texture = dirtMapTexture.get();
    }
    // Before the mask exists, so that only the grid is set; the mask's clean paint is held back.
    UpdateDirtMap(engine::Rect(0.0f, 0.0f, width, height), false);
    maskTexture =
        std::make_unique<engine::RenderTexture>(Screen::width, Screen::height, 0, engine::RenderTextureFormat::ARGB32);
    // PaintMask and Wipe carry out this clean paint before they draw. The size is remembered
    // because the screen's size may have changed by then, while the texture keeps the one it was
    // made with.
    _maskPaintPending = true;
    _maskScreenWidth = Screen::width;
    _maskScreenHeight = Screen::height;
    if (engine::ui::RawImage* image = maskVisualizationImage.Get()) image->texture = MaskTexture();
    brushWidth = brushSizeNormalized * width;
    brushRadius = brushWidth * 0.5f;
}

// Subscriptions last while the component is enabled; OnDisable drops them together, so a disabled
// manager does not count hits.
void SlimeEffectManager::OnEnable() {
    _subs.Add(Player::EventPlayerDamaged, this, &SlimeEffectManager::HandlePlayerDamaged);
    _subs.Add(Player::EventPlayerKilled, this, &SlimeEffectManager::HandlePlayerKilled);
    _subs.Add(Enemy::EventEnemyAwake, this, &SlimeEffectManager::HandleEnemyAwake);
    _subs.Add(EpisodeManager::EventEpisodeRestarted, this, &SlimeEffectManager::HandleEpisodeRestarted);
}

void SlimeEffectManager::OnDisable() { _subs.Clear(); }

void SlimeEffectManager::HandlePlayerDamaged(int, bool) { ShowHit(++_slimesShown); }

void SlimeEffectManager::Debug_ButtonPressed_ShowSlime() { ShowHit(++debug_slimeIntensity); }

// Both hit counters, the real one and the debug one, are raised by their callers before the call,
// so the first hit arrives as 1.
void SlimeEffectManager::ShowHit(int hits) {
    Slime2DScreenEffect* effect = slimeScreenEffect.Get();
    if (!effect) return;
    // Hits past the last level repeat it.
    const int levels = static_cast<int>(attackMaterialMap.size());
    // Levels start at 1 and materials at index 0: with three materials, the fifth hit gives level
    // 3 and entry 2. With no materials the level is 1 and the null passed on leaves the image's
    // material as it is.
    const int level = std::clamp(hits, 1, std::max(1, levels));
    effect->SetLevel(level, levels > 0 ? attackMaterialMap[static_cast<size_t>(level - 1)] : nullptr);
}

void SlimeEffectManager::HandleEnemyAwake(Enemy* enemy) {
    if (!enemy || enemy->slimeMaterials.empty()) return;
    // The list keeps its length, since that is also the number of levels. An enemy with two
    // materials replaces the first two entries of three and leaves the third; surplus materials
    // are ignored.
    const size_t n = std::min(enemy->slimeMaterials.size(), attackMaterialMap.size());
    for (size_t i = 0; i < n; ++i)
        attackMaterialMap[i] = enemy->slimeMaterials[i];
}

void SlimeEffectManager::HandleEpisodeRestarted() {
    if (Slime2DScreenEffect* effect = slimeScreenEffect.Get()) effect->ClearEffectImmediately();
    // The next hit starts again at level 1; the debug counter runs on.
    _slimesShown = 0;
    _isClearingLocked = false;
}

bool SlimeEffectManager::IsDirty(int column, int row) const {
    if (column < 0 || column >= dirtMapWidth || row < 0 || row >= dirtMapHeight) return false;
    // The grid is stored column by column: with 6 rows, column 2, row 3 is at index 15.
    return dirtMap[static_cast<size_t>(column) * static_cast<size_t>(dirtMapHeight) + static_cast<size_t>(row)];
}

// On a scale of 0 to 100, as the thresholds must be: 15 dirty cells of 60 give 25.
float SlimeEffectManager::DirtPercentage() const {
    return dirtMap.empty() ? 0.0f : static_cast<float>(_dirtyCells) / static_cast<float>(dirtMap.size()) * 100.0f;
}

// Keeps _dirtyCells in step with the grid, so the percentage needs no scan; a cell that already
// has the value must not count twice. The indices are not checked here, so callers must limit
// them. The pixel change is uploaded by the caller's Apply, once for a whole batch.
void SlimeEffectManager::SetCell(int column, int row, bool dirty) {
    // Indexing a std::vector<bool> yields a proxy for the stored bit, so assigning to this
    // variable changes the grid; with another element type, auto would hold a mere copy.
    auto cell = dirtMap[static_cast<size_t>(column) * static_cast<size_t>(dirtMapHeight) + static_cast<size_t>(row)];
    if (cell != dirty) _dirtyCells += dirty ? 1 : -1;
    cell = dirty;
    if (dirtMapTexture) dirtMapTexture->SetPixel(column, row, dirty ? engine::Colors::black : engine::Colors::white);
}

// Takes screen pixels with the origin at the bottom left. Start indices round down, so a cell
// partly covered on the left or bottom is included: with 192 pixel cells, x from 100 to 700 sets
// columns 0 to 2.
void SlimeEffectManager::UpdateDirtMap(const engine::Rect& area, bool dirty) {
    if (dirtMap.empty()) return; // before set-up
    const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
    const float xMin = std::clamp(area.xMin(), 0.0f, width), xMax = std::clamp(area.xMax(), 0.0f, width);
    const float yMin = std::clamp(area.yMin(), 0.0f, height), yMax = std::clamp(area.yMax(), 0.0f, height);
    // End indices are exclusive, so a cell partly covered at the right or top is left as it was; but an area that
    // reaches the screen's edge covers the last (possibly partial) cell, which could otherwise never change.
    const int firstColumn = static_cast<int>(std::floor(xMin / dirtMapCellSize));
    const int endColumn =
        xMax >= width ? dirtMapWidth : std::min(dirtMapWidth, static_cast<int>(std::floor(xMax / dirtMapCellSize)));
    const int firstRow = static_cast<int>(std::floor(yMin / dirtMapCellSize));
    const int endRow =
        yMax >= height ? dirtMapHeight : std::min(dirtMapHeight, static_cast<int>(std::floor(yMax / dirtMapCellSize)));
    for (int row = firstRow; row < endRow; ++row)
        for (int column = firstColumn; column < endColumn; ++column)
            SetCell(column, row, dirty);
    if (dirtMapTexture) dirtMapTexture->Apply();
    UpdateDirtPercentage();
    // The mask gets the exact rectangle, not the rounded cells, and the paint goes over earlier
    // wipe strokes in that area.
    PaintMask(area, dirty ? slimeDirtTexture : slimeCleanTexture, nullptr);
}

void SlimeEffectManager::ClearWholeGrid() {
    if (dirtMap.empty()) return;
    const float width = static_cast<float>(Screen::width), height = static_cast<float>(Screen::height);
    for (int column = 0; column < dirtMapWidth; ++column)
        for (int row = 0; row < dirtMapHeight; ++row)
            SetCell(column, row, false);
    if (dirtMapTexture) dirtMapTexture->Apply();
    // Set directly instead of through UpdateDirtPercentage, which would see a fall below the
    // threshold and start the effect's fade.
    lastDirtPercentage = 0.0f;
    PaintMask(engine::Rect(0.0f, 0.0f, width, height), slimeCleanTexture, nullptr);
}

void SlimeEffectManager::PaintPendingMask() {
    if (!_maskPaintPending || !maskTexture) return;
    // Cleared before painting, so the clean paint happens once and cannot wipe out later splashes
    // or strokes.
    _maskPaintPending = false;
    const float width = static_cast<float>(_maskScreenWidth), height = static_cast<float>(_maskScreenHeight);
    maskTexture->Create();
    MaskDrawing drawing(maskTexture.get(), _maskScreenWidth, _maskScreenHeight);
    engine::Graphics::DrawTexture(engine::Rect(0.0f, 0.0f, width, height), slimeCleanTexture, nullptr);
}

// With a screen height of 1080, an area at y = 200 that is 300 high is drawn from 1080 - 200 - 300
// = 580 down to 880.
void SlimeEffectManager::PaintMask(const engine::Rect& area, const engine::Texture* texture,
                                   const engine::Material* material) {
    if (!maskTexture) return;
    // Must come before the drawing below, or the held back clean paint would later cover this
    // area.
    PaintPendingMask();
    // The mask is drawn with a top-left origin: the area's centre y becomes screen height - centre y.
    const engine::Rect flipped(area.x, static_cast<float>(Screen::height) - area.y - area.height, area.width,
                               area.height);
    MaskDrawing drawing(maskTexture.get());
    engine::Graphics::DrawTexture(flipped, texture, material);
}

// Acts on crossings, not on the state itself: with a threshold of 20, going from 10 to 25
// activates the slime and falling from 25 to 19 starts its fade, while moves on one side do
// nothing. A share equal to the threshold counts as dirty. The last share is compared with the
// present level's threshold, even if it was measured under another level.
void SlimeEffectManager::UpdateDirtPercentage() {
    const Slime2DScreenEffect* effect = slimeScreenEffect.Get();
    if (!effect || cleanPercentageThresholds.empty()) return;
    int level = effect->CurrentIntensity();
    if (level < 0 || level >= static_cast<int>(cleanPercentageThresholds.size())) {
        // Content must give a threshold per level; the nearest one stands in rather than reading past the list.
        if (_reportedThresholdLevel != level) {
            Debug::LogError("[SlimeEffectManager] No clean percentage threshold for slime level " +
                            std::to_string(level) + " (" + std::to_string(cleanPercentageThresholds.size()) +
                            " entries); using the nearest.");
            // This runs in every fixed step while the slime is active, so the same level is not
            // reported again and again.
            _reportedThresholdLevel = level;
        }
        level = std::clamp(level, 0, static_cast<int>(cleanPercentageThresholds.size()) - 1);
    }
    const float threshold = cleanPercentageThresholds[static_cast<size_t>(level)];
    const float percent = DirtPercentage();
    if (percent >= threshold && lastDirtPercentage < threshold) {
        slimeScreenEffect->SetActiveSlime(true);
    } else if (percent < threshold && lastDirtPercentage >= threshold) {
        slimeScreenEffect->ClearEffect();
    }
    lastDirtPercentage = percent;
}

// Corners 0 and 2 are the bottom left and top right ones. The result has a bottom-left origin, as
// the grid expects; PaintMask does the flip for the mask.
engine::Rect SlimeEffectManager::GetScreenCoordinates(const engine::ui::RectTransform& rect) const {
    const auto corners = rect.GetWorldCorners();
    const engine::Vector2 bottomLeft =
        engine::ui::RectTransformUtility::WorldToScreenPoint(slimeCamera.Get(), corners[0]);
    const engine::Vector2 topRight =
        engine::ui::RectTransformUtility::WorldToScreenPoint(slimeCamera.Get(), corners[2]);
    return engine::Rect(bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y);
}

// A stamp cleans the one cell under its centre, whatever the brush's size. Points beyond the
// screen are moved to its edge and so clean the nearest edge cell, which also keeps the indices
// valid for SetCell.
void SlimeEffectManager::CleanAt(const engine::Vector2& point) {
    const float x = std::clamp(point.x, 0.0f, static_cast<float>(Screen::width - 1));
    const float y = std::clamp(point.y, 0.0f, static_cast<float>(Screen::height - 1));
    // The division may round up to the column count at the right edge; the minimum keeps the index
    // inside the grid.
    const int column = std::min(dirtMapWidth - 1, static_cast<int>(std::floor(x / dirtMapCellSize)));
    const int row = std::min(dirtMapHeight - 1, static_cast<int>(std::floor(y / dirtMapCellSize)));
    SetCell(column, row, false);
    if (dirtMapTexture) dirtMapTexture->Apply();
}

void SlimeEffectManager::FixedUpdate() {
    if (dirtMap.empty()) return;
    const Slime2DScreenEffect* effect = slimeScreenEffect.Get();
    if (!effect || !effect->ActiveSlime()) {
        StopWipeAudio();
        return;
    }
    if (!engine::Input::GetMouseButton(0) || _isClearingLocked) {
        // The next press starts a new stroke; without this, a line would be wiped from where the
        // last stroke ended to the new position.
        _needsToGetFirstTouchFrame = true;
        StopWipeAudio();
    } else {
        Wipe();
    }
    // Checked after wiping, so a stroke that takes the share below the threshold starts the fade
    // in the same step.
    UpdateDirtPercentage();
}

// Stamps the brush along the path since the last step. It needs the mask that Start creates, which
// FixedUpdate ensures by returning while the grid is empty.
void SlimeEffectManager::Wipe() {
    const engine::Vector2 current = engine::Input::MousePosition();
    if (_needsToGetFirstTouchFrame) {
        // The first step of a press has no distance, so pressing without moving cleans nothing.
        _mouseLastScreenPos = current;
        _needsToGetFirstTouchFrame = false;
    }
    const engine::Vector2 delta = _mouseLastScreenPos - current;
    const float distance = glm::length(delta);
    // Rounded up, so a short move still gives a stamp: with a spacing of 20, a move of 50 pixels
    // gives 3 stamps. A spacing of 0 or less gives none and avoids the division.
    const int count = distanceBrushDraw > 0.0f ? static_cast<int>(std::ceil(distance / distanceBrushDraw)) : 0;
    if (count > 0) {
        // A positive count implies a distance above 0, so this does not divide by zero.
        const engine::Vector2 direction = delta / distance; // towards the previous position
        const float height = static_cast<float>(Screen::height);
        // Done before the strokes, because the clean paint covers the whole mask.
        PaintPendingMask();
        MaskDrawing drawing(maskTexture.get());
        for (int i = 0; i < count; ++i) {
            // Stamps run back from the current position, here at 0, 20 and 40 pixels for the move
            // of 50. The old position itself is left out, as it was the first stamp of the step
            // that reached it by moving.
            const engine::Vector2 p = current + direction * distanceBrushDraw * static_cast<float>(i);
            CleanAt(p);
            // The grid takes p with y upwards, but the mask is drawn with y downwards: for a
            // height of 1080, p.y = 300 and a radius of 50, the stamp spans 730 to 830 around its
            // centre at 780.
            engine::Graphics::DrawTexture(
                engine::Rect(p.x - brushRadius, height - p.y - brushRadius, brushWidth, brushWidth), brushTexture,
                materialClearMask);
        }
    }
    if (count > 0) {
        // The pitch takes effect when a clip starts, because PlayWipeAudio returns while one is
        // playing; an addition of 0.1 gives 0.9 to 1.1.
        PlayWipeAudio(Random::Range(1.0f - pitchRandomAdd, 1.0f + pitchRandomAdd));
    } else if (_applicationLastFrameCount != Time::frameCount) {
        // Several fixed steps can fall in one rendered frame, and the later ones may see no
        // movement because the mouse position has not been refreshed. The frame test keeps the
        // sound from being cut off between them.
        StopWipeAudio();
    }
    _mouseLastScreenPos = current;
    _applicationLastFrameCount = Time::frameCount;
}

void SlimeEffectManager::PlayWipeAudio(float pitch) {
    engine::AudioSource* source = audioSource.Get();
    if (!source || source->IsPlaying()) return;
    source->SetClip(wipeAudioClip);
    source->SetPitch(pitch);
    source->Play();
}

void SlimeEffectManager::StopWipeAudio() {
    engine::AudioSource* source = audioSource.Get();
    if (source && source->IsPlaying()) source->Stop();
}
