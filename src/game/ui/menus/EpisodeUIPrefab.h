#pragma once
// One episode's card on the episodes page: open, locked or coming soon by the saved progress, the highlight
// and once-per-progress unlock animation of the next episode to play, the white press effect, and the tap that
// asks for the camera and starts the episode behind the loading screen.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/Prelude.h"

class AudioCaller;
class Episodes;

namespace Menus {

class Menu;
class MenuLinker;

class EpisodeUIPrefab : public engine::Component,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerExitHandler,
                        public engine::ui::IPointerUpHandler {
    NAURO_TYPE(EpisodeUIPrefab, engine::Component)
public:
    enum class Mode { None = 0, OpenMode = 1, LockedMode = 2, ComingSoon = 4 };

    // The 1-based episode number (index + 1) of the episode an open card starts.
    static inline engine::Event<int> OnOpen;

    Episodes* allEpisodes = nullptr;
    int episodeIndex = -1; // from 0; -1 leaves the card as the content made it
    bool isComingSoon = false;
    // The page that holds the card; an EpisodesMenu.
    Ref<Menus::Menu> myMenu;
    MenuLinker* popUp = nullptr;
    Ref<AudioCaller> audioCaller; // asset 0: the tap sound
    Ref<GameObject> openMode, lockedMode, comingSoonMode;
    Ref<engine::ui::MeshText> openModeTitle, lockedModeTitle, comingSoonTitle;
    Ref<GameObject> unlockedVFX;
    Ref<GameObject> comingSoonImage;
    // Clips "WhitePressEffect" and "WhiteClickEffect".
    Ref<engine::Animation> whiteClickAnim;

    static void Describe(engine::TypeBuilder<EpisodeUIPrefab>& t);

    void Redraw();
    void FillPrefab();
    void ShowModeMenu() { FillMode(); }
    bool IsLastOneUnlocked();
    bool LastOneUnlocked() const { return _isLastOneUnlocked; }
    Mode CurrentMode() const { return currentMode; }
    bool OnPress() const { return onPress; }

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void FillMode();
    void CheckFocusAnim();
    void PlayUnlockAnimation();
    void OnExit();
    void OnPermissionAccept();
    void OnPermissionDenied();
    Routine DelayLoadGame();

    Ref<engine::Animator> _animator;
    bool _isLastOneUnlocked = false;
    bool onPress = false;
    Mode currentMode = Mode::None;
    Subscriptions _subs{this};
};

} // namespace Menus
