/*
 * Keeps one loading screen alive across scenes and covers scene loads with it. LoadScene starts a
 * routine that sets the animator's LoadingScene flag, blocks input, waits a second, shows the
 * progress panel, loads the scene and then undoes all this. The scene-loaded event can clear the
 * flag and the blocking as well, through CloseDoors. LoadMenuScene starts its load directly,
 * without the routine.
 */
#include "game/ui/TransitionMenu.h"

#include <string>

#include "game/media/AudioCaller.h"

void TransitionMenu::Describe(engine::TypeBuilder<TransitionMenu>& t) {
    t.Field("audioCaller", &TransitionMenu::audioCaller)
        .Field("_renderTextureObjectContainer", &TransitionMenu::_renderTextureObjectContainer)
        .Field("_animator", &TransitionMenu::_animator)
        .Field("_renderImage", &TransitionMenu::_renderImage)
        .Field("_renderTextureObjectScale", &TransitionMenu::_renderTextureObjectScale)
        .Field("_loadingPanel", &TransitionMenu::_loadingPanel)
        .Field("_loadingPercentageText", &TransitionMenu::_loadingPercentageText)
        .Field("_loadingBar", &TransitionMenu::_loadingBar)
        .Field("_loadingBarTip", &TransitionMenu::_loadingBarTip)
        .Field("_barTipOffset", &TransitionMenu::_barTipOffset);
    t.Method("LoadScene", &TransitionMenu::LoadScene)
        .Method("LoadMainScene", &TransitionMenu::LoadMainScene)
        .Method("LoadMenuScene", &TransitionMenu::LoadMenuScene);
}

void TransitionMenu::Awake() {
    if (Instance && Instance.Get() != this) {
        // The first loading screen keeps serving; a copy brought by a newly loaded scene removes itself.
        _duplicate = true;
        engine::Destroy(&GetGameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
    if (_loadingBarTip) {
        _barTipRect = _loadingBarTip->GetComponent<engine::ui::RectTransform>();
        if (_barTipRect) _barTipInitWidth = _barTipRect->GetRect().width;
    }
}

void TransitionMenu::OnEnable() {
    // Without this return a duplicate would subscribe to scene loads and move its own container to
    // the scene root.
    if (_duplicate) return;
    _subs.Add(SceneManager::EventSceneLoaded, this, &TransitionMenu::HandleSceneLoaded);
    if (_renderTextureObjectContainer) {
        Transform& holder = _renderTextureObjectContainer->GetTransform();
        holder.SetParent(nullptr, true);
        holder.SetLocalScale(Vector3(_renderTextureObjectScale));
    }
    SetLoadingProgress(0.0f);
}

void TransitionMenu::Start() {
    // A load begun before Start has already enabled the animator and needs it to keep running.
    if (_animator && !_loading) _animator->SetEnabled(false);
}

void TransitionMenu::OnDisable() { _subs.Clear(); }

void TransitionMenu::LoadScene(std::string sceneName) {
    if (OnCloseDoors.HasListeners()) OnCloseDoors.Raise(0.05f);
    StartRoutine(LoadSceneRoutine(std::move(sceneName)));
}

void TransitionMenu::LoadMenuScene() { SceneManager::LoadSceneAsync("Menu"); }

void TransitionMenu::SetBlocking(bool blocking) {
    if (_renderImage) _renderImage->raycastTarget = blocking;
}

// Takes the name by value so that the routine owns it across its waits; a reference could dangle
// once LoadScene has returned.
Routine TransitionMenu::LoadSceneRoutine(std::string sceneName) {
    _loading = true;
    AudioLinker* loopSound = nullptr;
    // Entry 1 is the looping sound edited below; with fewer than two entries loopSound stays null.
    if (audioCaller && audioCaller->audioLinkers.size() > 1) loopSound = audioCaller->audioLinkers[1];
    if (_animator) _animator->SetEnabled(true);
    if (audioCaller) audioCaller->Play(0);
    if (_animator) _animator->SetBool("LoadingScene", true);
    SetBlocking(true);
    co_await Seconds(1.0f);

    if (audioCaller) {
        audioCaller->PlayOneShot(1);
        audioCaller->EditAudioSource(AudioSourceSettings::Volume, 0.5f, loopSound);
    }
    if (_loadingPanel) _loadingPanel->SetActive(true);
    SetLoadingProgress(0.0f);
    co_await NextFrame();

    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(sceneName);
    if (load) {
        load->allowSceneActivation = false;
        while (!load->isDone) {
            co_await NextFrame();
            // PingPong swings between 0 and 0.6, so the pitch moves between 1.0 and 1.6 while the
            // load runs.
            if (audioCaller)
                audioCaller->EditAudioSource(AudioSourceSettings::Pitch, 1.0f + Mathf::PingPong(Time::time, 0.6f),
                                             loopSound);
            // Activation is held back until progress reaches 0.9. The bar is then given 0.9 + 0.1
            // - _FAKE_CUT_PERCENTAGE, that is, full less the cut; the value 1 is set only after
            // the loop.
            if (load->progress >= 0.9f) load->allowSceneActivation = true;
            SetLoadingProgress(load->progress + 0.1f - _FAKE_CUT_PERCENTAGE);
        }
        SetLoadingProgress(1.0f);
        co_await load;
    } else {
        Debug::LogError("ERROR: TransitionMenu could not load the scene '" + sceneName + "'");
    }
    // Reached after a failed load as well, so the panel is hidden and input is unblocked even when
    // no scene came.
    co_await Frames(_WAIT_FRAMES_FULL_PERCENTAGE);

    if (_loadingPanel) _loadingPanel->SetActive(false);
    if (audioCaller) audioCaller->Stop(1);
    if (_animator) _animator->SetBool("LoadingScene", false);
    if (audioCaller) audioCaller->PlayOneShot(2);
    SetBlocking(false);
    _loading = false;
}

void TransitionMenu::SetLoadingProgress(float progress) {
    if (!_loadingBar) return;
    _loadingBar->SetFillAmount(progress);
    // Reads the fill back so that tip and text follow the value the bar really holds. With an
    // initial width of 200, an offset of 10 and a fill of 0.5, the tip becomes 110 wide and the
    // text reads 50%.
    const float fill = _loadingBar->GetFillAmount();
    if (_barTipRect)
        _barTipRect->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, _barTipOffset + _barTipInitWidth * fill);
    if (_loadingPercentageText) _loadingPercentageText->SetText(std::to_string(Mathf::RoundToInt(fill * 100.0f)) + "%");
}

void TransitionMenu::CloseDoors() {
    // A scene loaded while no LoadSceneRoutine is under way, as through LoadMenuScene, finds the
    // flag false and changes nothing here.
    if (!_animator || !_animator->GetBool("LoadingScene")) return;
    if (audioCaller) audioCaller->Stop(1);
    _animator->SetBool("LoadingScene", false);
    SetBlocking(false);
}

void TransitionMenu::HandleSceneLoaded(Scene&, engine::LoadSceneMode) { CloseDoors(); }
