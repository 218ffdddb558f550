#pragma once
// A timed earthquake over the camera picture: the picture warps in, holds and warps out again while dust falls
// around the player; then the panel ends its part and, a few seconds later, hides. The statue puzzle shows one
// for its opening that ends no part.
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RawImage.h"
#include "game/ui/BasePanel.h"

class EarthQuakePanel : public BasePanel {
    NAURO_TYPE(EarthQuakePanel, BasePanel)
public:
    static constexpr const char* _MATERIAL_PROPERTY = "_warp";

    float earthquakeTime = 8.0f; // seconds of game time
    float closeDelay = 4.0f;     // seconds from the close to the hiding
    float effectFadeTime = 2.0f; // seconds of warp in and of warp out
    float effectStrength = 0.3f;
    Ref<engine::Camera> earthquakeCamera;
    Ref<engine::ui::RawImage> cameraImage;
    Ref<engine::ParticleSystem> smokeParticles;
    Ref<engine::ParticleSystem> worldEarthquakeParticles;
    engine::Material* earthquakeEffectMaterial = nullptr;
    // Whether closing ends the current part.
    bool isEpisodePart = true;

    static void Describe(engine::TypeBuilder<EarthQuakePanel>& t);

    void Close() override;
    bool IsClosing() const { return _isClosing; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetWarp(float t);
    void StopParticles();

    float _currentEarthquakeTime = 0.0f;
    bool _isClosing = false;
    Vector3 _worldEarthquakeLocalPos{0.0f};
    bool _isFadingIn = false;
};
