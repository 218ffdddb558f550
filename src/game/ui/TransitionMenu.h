#pragma once
// The persistent loading screen every change between "Menu" and "Main" goes through: doors close, a loading
// panel shows the progress of an asynchronous load held at 90 % until activation is allowed, and the panel
// hides five frames after the load is done. Its OnCloseDoors tells every sound player to fade out.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Prelude.h"

class AudioCaller;

class TransitionMenu : public engine::Component {
    NAURO_TYPE(TransitionMenu, engine::Component)
public:
    static constexpr float _FAKE_CUT_PERCENTAGE = 0.04f;
    static constexpr int _WAIT_FRAMES_FULL_PERCENTAGE = 5;

    // The one live loading screen.
    static inline Ref<TransitionMenu> Instance;
    // Seconds over which every sound fades out; raised with 0.05 when a load begins.
    static inline engine::Event<float> OnCloseDoors;

    // Asset 0: the start of a load; 1: the loading loop; 2: the end.
    Ref<AudioCaller> audioCaller;
    Ref<GameObject> _renderTextureObjectContainer;
    Ref<engine::Animator> _animator;
    Ref<engine::ui::RawImage> _renderImage; // optional; blocks touches while a load runs
    float _renderTextureObjectScale = 0.75f;
    Ref<GameObject> _loadingPanel;
    Ref<engine::ui::Text> _loadingPercentageText;
    Ref<engine::ui::Image> _loadingBar;
    Ref<engine::ui::Image> _loadingBarTip;
    float _barTipOffset = 10.0f;

    static void Describe(engine::TypeBuilder<TransitionMenu>& t);

    // Closes the doors and loads `sceneName` behind the loading panel, replacing the loaded scenes.
    void LoadScene(std::string sceneName);
    void LoadMainScene() { LoadScene("Main"); }
    // Loads "Menu" directly, with no doors, panel or sound.
    void LoadMenuScene();

    // True from LoadScene until the doors open again.
    bool IsLoading() const { return _loading; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Routine LoadSceneRoutine(std::string sceneName);
    void SetLoadingProgress(float progress);
    void CloseDoors();
    void HandleSceneLoaded(Scene& scene, engine::LoadSceneMode loadSceneMode);
    void SetBlocking(bool blocking);

    Ref<engine::ui::RectTransform> _barTipRect;
    float _barTipInitWidth = 0.0f;
    bool _duplicate = false;
    bool _loading = false;
    Subscriptions _subs{this};
};
