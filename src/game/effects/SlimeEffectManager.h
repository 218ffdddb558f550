#pragma once
// The dirt half of the screen slime: a coarse grid of dirty and clean cells over the screen and a screen-sized
// mask texture that the splash materials read. Hits show the next splash level, the finger wipes cells clean
// in the physics step, and the dirty share crossing the level's threshold slimes or clears the player.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/Prelude.h"

class Enemy;
class Slime2DScreenEffect;

class SlimeEffectManager : public engine::Component {
    NAURO_TYPE(SlimeEffectManager, engine::Component)
public:
    engine::Texture* brushTexture = nullptr;
    engine::Texture* slimeCleanTexture = nullptr;
    engine::Texture* slimeDirtTexture = nullptr;
    engine::Material* materialClearMask = nullptr;
    // The slime canvas's camera: turns splash rectangles into screen pixels (none for an overlay canvas).
    Ref<engine::Camera> slimeCamera;
    Ref<Slime2DScreenEffect> slimeScreenEffect;
    Ref<engine::AudioSource> audioSource;
    engine::AudioClip* wipeAudioClip = nullptr;
    Ref<engine::ui::RawImage> dirtMapVisualizationImage;
    Ref<engine::ui::RawImage> maskVisualizationImage;

    float brushSizeNormalized = 0.1f; // brush width, share of the screen width
    int dirtMapWidth = 10;            // grid columns
    float normalizedDistanceBrushDraw = 0.07f;
    float pitchRandomAdd = 0.05f;
    // Dirty percentage from which the player is slimed, by level.
    std::vector<float> cleanPercentageThresholds;
    // Entry level - 1 is the splash material of a level.
    std::vector<engine::Material*> attackMaterialMap;

    // Derived at set-up; -1 until then.
    float distanceBrushDraw = -1.0f;
    float dirtMapCellSize = -1.0f;
    int dirtMapHeight = -1;
    float brushWidth = -1.0f;
    float brushRadius = -1.0f;

    static void Describe(TypeBuilder<SlimeEffectManager>& t);

    // Marks a screen rectangle (pixels, origin bottom left) dirty or clean in the grid and the mask, then
    // re-evaluates the threshold.
    void UpdateDirtMap(const engine::Rect& area, bool dirty);
    // Cleans every cell and the whole mask without announcing a threshold crossing (the restart's clearing).
    void ClearWholeGrid();
    // The screen-pixel rectangle of a UI rectangle as the slime camera sees it.
    engine::Rect GetScreenCoordinates(const engine::ui::RectTransform& rect) const;
    void Debug_ButtonPressed_ShowSlime();

    // The mask, painted the first time it is asked for (most scenes never show slime).
    engine::RenderTexture* MaskTexture() {
        PaintPendingMask();
        return maskTexture.get();
    }
    engine::Texture2D* DirtMapTexture() const { return dirtMapTexture.get(); }
    bool IsDirty(int column, int row) const;
    int DirtyCellCount() const { return _dirtyCells; }
    float DirtPercentage() const;
    bool IsClearingLocked() const { return _isClearingLocked; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void HandlePlayerDamaged(int damage, bool touch);
    void HandlePlayerKilled() { _isClearingLocked = true; }
    void HandleEnemyAwake(Enemy* enemy);
    void HandleEpisodeRestarted();
    void ShowHit(int hits);
    void SetCell(int column, int row, bool dirty);
    void CleanAt(const engine::Vector2& point);
    void UpdateDirtPercentage();
    void PaintMask(const engine::Rect& area, const engine::Texture* texture, const engine::Material* material);
    void PaintPendingMask();
    void Wipe();
    void PlayWipeAudio(float pitch);
    void StopWipeAudio();

    std::unique_ptr<engine::RenderTexture> maskTexture;
    // The set-up's clean paint over the whole mask, not drawn yet: a screen of pixels painted in software costs
    // more than a frame, so it waits until the mask is drawn on or handed out. The size is the screen's then.
    bool _maskPaintPending = false;
    int _maskScreenWidth = 0;
    int _maskScreenHeight = 0;
    std::unique_ptr<engine::Texture2D> dirtMapTexture;
    // Column-major, dirtMapWidth x dirtMapHeight; true is dirty.
    std::vector<bool> dirtMap;
    int _dirtyCells = 0;
    float lastDirtPercentage = 0.0f;
    engine::Vector2 _mouseLastScreenPos{0.0f};
    bool _needsToGetFirstTouchFrame = true;
    int _slimesShown = 0;
    int64_t _applicationLastFrameCount = -1;
    bool _isClearingLocked = false;
    int debug_slimeIntensity = 0;
    int _reportedThresholdLevel = -1;
    Subscriptions _subs{this};
};
