/*
 * Keeps an episode card in step with the saved progress and turns a tap on it into a scene load.
 * Redraw derives currentMode from the progress and then updates objects, titles, highlight and
 * unlock animation; it runs at Start and on progress changes while the card is enabled. A tap goes
 * through OnClick, which needs an open card and the camera permission before DelayLoadGame starts.
 * Until the first Redraw the mode is None, so a tap loads nothing.
 */
#include "game/ui/menus/EpisodeUIPrefab.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/RectTransform.h"
#include "game/ar/PermissionsManager.h"
#include "game/episodes/Episodes.h"
#include "game/media/AudioCaller.h"
#include "game/saves/PlayerData.h"
#include "game/ui/TransitionMenu.h"
#include "game/ui/menus/EpisodesMenu.h"
#include "game/ui/menus/Menu.h"
#include "game/ui/menus/MenuLinker.h"

namespace Menus {
namespace {
std::string Upper(std::string text) {
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for bytes above 127. The text is converted byte by byte.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
} // namespace

void EpisodeUIPrefab::Describe(engine::TypeBuilder<EpisodeUIPrefab>& t) {
    t.Field("allEpisodes", &EpisodeUIPrefab::allEpisodes)
        .Field("episodeIndex", &EpisodeUIPrefab::episodeIndex)
        .Field("isComingSoon", &EpisodeUIPrefab::isComingSoon)
        .Field("myMenu", &EpisodeUIPrefab::myMenu)
        .Field("popUp", &EpisodeUIPrefab::popUp)
        .Field("audioCaller", &EpisodeUIPrefab::audioCaller)
        .Field("openMode", &EpisodeUIPrefab::openMode)
        .Field("lockedMode", &EpisodeUIPrefab::lockedMode)
        .Field("comingSoonMode", &EpisodeUIPrefab::comingSoonMode)
        .Field("openModeTitle", &EpisodeUIPrefab::openModeTitle)
        .Field("lockedModeTitle", &EpisodeUIPrefab::lockedModeTitle)
        .Field("comingSoonTitle", &EpisodeUIPrefab::comingSoonTitle)
        .Field("unlockedVFX", &EpisodeUIPrefab::unlockedVFX)
        .Field("comingSoonImage", &EpisodeUIPrefab::comingSoonImage)
        .Field("whiteClickAnim", &EpisodeUIPrefab::whiteClickAnim);
    t.Method("Redraw", &EpisodeUIPrefab::Redraw)
        .Method("FillPrefab", &EpisodeUIPrefab::FillPrefab)
        .Method("ShowModeMenu", &EpisodeUIPrefab::ShowModeMenu)
        .Method("OnClick", &EpisodeUIPrefab::OnClick);
}

void EpisodeUIPrefab::Awake() {
    if (!audioCaller) audioCaller = GetComponent<AudioCaller>();
    _animator = GetComponent<engine::Animator>();
}

void EpisodeUIPrefab::OnEnable() {
    _subs.Add(PlayerData::onPlayerEpisodeProgressChange, this, &EpisodeUIPrefab::Redraw);
}

void EpisodeUIPrefab::OnDisable() { _subs.Clear(); }

void EpisodeUIPrefab::Start() { Redraw(); }

// With progress 2, the cards at index 0, 1 and 2 are open and index 3 is locked; isComingSoon
// overrides both results. The mode must be set before FillPrefab and CheckFocusAnim, which read
// it.
void EpisodeUIPrefab::Redraw() {
    if (episodeIndex == Episodes::NO_INDEX) return;
    const int progress = PlayerData::PlayerEpisodeProgress();
    if (isComingSoon)
        currentMode = Mode::ComingSoon;
    else
        currentMode = progress < episodeIndex ? Mode::LockedMode : Mode::OpenMode;
    FillPrefab();
    CheckFocusAnim();
}

void EpisodeUIPrefab::FillPrefab() {
    // The mode objects are set before the catalogue check, so a card with a bad index still shows
    // its state and only its titles stay as they were.
    FillMode();
    if (!allEpisodes || episodeIndex < 0 || episodeIndex >= static_cast<int>(allEpisodes->allEpisodes.size())) {
        Debug::LogError("EpisodeUIPrefab " + GetName() + ": episode index " + std::to_string(episodeIndex) +
                        " is not in the catalogue");
        return;
    }
    const std::string title = Upper(allEpisodes->allEpisodes[static_cast<size_t>(episodeIndex)].episodeName);
    // All three labels get the title, not just the visible one, so a later change of mode needs no
    // new text.
    for (const Ref<engine::ui::MeshText>& label : {openModeTitle, lockedModeTitle, comingSoonTitle})
        if (label) label->SetText(title);
}

void EpisodeUIPrefab::FillMode() {
    SetActive(openMode, currentMode == Mode::OpenMode);
    SetActive(lockedMode, currentMode == Mode::LockedMode);
    SetActive(comingSoonMode, currentMode == Mode::ComingSoon);
    // The image needs more than the coming-soon mode: the progress must also have reached this
    // card. At index 5 it stays hidden with progress 4 and shows from progress 5.
    SetActive(comingSoonImage, currentMode == Mode::ComingSoon && PlayerData::PlayerEpisodeProgress() >= episodeIndex);
}

// Compares with the saved progress on each call and caches the answer for LastOneUnlocked, which
// only reads it. EpisodesMenu can therefore call this before the card has been redrawn.
bool EpisodeUIPrefab::IsLastOneUnlocked() {
    _isLastOneUnlocked = PlayerData::PlayerEpisodeProgress() == episodeIndex;
    return _isLastOneUnlocked;
}

// Runs after FillMode, because the unlock animation hides mode objects that FillMode has just
// shown. The card at index 0 never plays it, as it is open from the start.
void EpisodeUIPrefab::CheckFocusAnim() {
    if (!IsLastOneUnlocked()) {
        SetActive(unlockedVFX, false);
        return;
    }
    if (currentMode == Mode::OpenMode) SetActive(unlockedVFX, true);
    if (!PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu() && episodeIndex >= 1) PlayUnlockAnimation();
}

// Hides the open and locked objects before firing the trigger, then records the animation as
// shown, so the next redraw at this progress doesn't start it again.
void EpisodeUIPrefab::PlayUnlockAnimation() {
    SetActive(openMode, false);
    SetActive(lockedMode, false);
    if (_animator) _animator->SetTrigger("Unlock");
    PlayerData::ShowedPlayerEpisodeProgressUnlockAnimOnMenu(true);
}

// Moves the effect to the pressed point, converted from screen to card coordinates, and plays it
// from there. onPress is set only once the effect has started, so a failed conversion leaves
// nothing for OnExit to finish.
void EpisodeUIPrefab::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (!whiteClickAnim) return;
    auto* rect = GetComponent<engine::ui::RectTransform>();
    Vector2 local(0.0f);
    if (!rect || !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     *rect, eventData.position, eventData.pressEventCamera, local))
        return;
    if (auto* effect = whiteClickAnim->GetComponent<engine::ui::RectTransform>()) effect->SetAnchoredPosition(local);
    whiteClickAnim->Rewind();
    whiteClickAnim->Play("WhitePressEffect");
    onPress = true;
}

void EpisodeUIPrefab::OnPointerExit(engine::ui::PointerEventData&) { OnExit(); }

void EpisodeUIPrefab::OnPointerUp(engine::ui::PointerEventData&) { OnExit(); }

// Pointer up and pointer exit both end here. Clearing onPress lets just the first of them play the
// release clip when one press brings both.
void EpisodeUIPrefab::OnExit() {
    if (!onPress) return;
    if (whiteClickAnim) whiteClickAnim->Play("WhiteClickEffect");
    onPress = false;
}

// The order of the checks matters: a page already loading swallows the tap entirely, while a
// locked or coming-soon card still gives its sound and white effect before the tap is dropped.
void EpisodeUIPrefab::OnClick() {
    // The cast gives null when myMenu is empty or is another kind of page; the card then works
    // without the shared loading lock.
    auto* page = dynamic_cast<EpisodesMenu*>(myMenu.Get());
    if (page && page->isLoadingScene) return;
    if (audioCaller) audioCaller->Play(0);
    if (whiteClickAnim) whiteClickAnim->Play("WhiteClickEffect");
    if (currentMode != Mode::OpenMode) return;
    PermissionsManager* permissions = PermissionsManager::Instance();
    if (!permissions) {
        Debug::LogError("EpisodeUIPrefab: no PermissionsManager in the scene to ask for the camera");
        return;
    }
    if (!permissions->CameraPermissionAccepted()) {
        // The answer comes later; the card may be gone by then.
        const Ref<EpisodeUIPrefab> self(this);
        permissions->AskCameraPermission(
            [self] {
                if (self) self->OnPermissionAccept();
            },
            [self] {
                if (self) self->OnPermissionDenied();
            });
        return;
    }
    // The lock is set before the delayed load starts, so a second tap on this card or another card
    // of the page during the delay returns at the top of OnClick.
    if (page)
        page->isLoadingScene = true;
    else
        Debug::LogError("EpisodeUIPrefab " + GetName() + ": its myMenu must be the EpisodesMenu that holds it");
    StartRoutine(DelayLoadGame());
    if (OnOpen.HasListeners()) OnOpen.Raise(episodeIndex + 1);
}

// Goes through OnClick again instead of loading directly, so the loading lock and the mode are
// checked anew after the time the permission prompt took.
void EpisodeUIPrefab::OnPermissionAccept() { OnClick(); }

void EpisodeUIPrefab::OnPermissionDenied() {
    if (myMenu)
        EpisodesMenu::ShowPermissionPopUp(*myMenu, popUp);
    else
        Debug::LogError("EpisodeUIPrefab " + GetName() + ": no myMenu to show the permission pop-up from");
}

// Waits a tenth of a second, then stores the episode's file name before asking for the main scene.
// The index is checked against the catalogue first, since it is used as a subscript.
Routine EpisodeUIPrefab::DelayLoadGame() {
    co_await Seconds(0.1f);
    if (allEpisodes && episodeIndex >= 0 && episodeIndex < static_cast<int>(allEpisodes->allEpisodes.size()))
        PlayerData::CurrentEpisodeFile(
            allEpisodes->allEpisodes[static_cast<size_t>(episodeIndex)].scriptableObjectName);
    if (TransitionMenu* transition = TransitionMenu::Instance.Get())
        transition->LoadMainScene();
    else
        Debug::LogError("EpisodeUIPrefab: no TransitionMenu to load the game scene with");
}

} // namespace Menus
