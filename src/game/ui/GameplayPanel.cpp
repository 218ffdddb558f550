/*
 * Runs a small pager around one index into the page list. Buttons and swipes move the index, and
 * SetCurrentPageData then redraws the texts, picture, arrows and close control from it. Enabling
 * resets the index to the cover with the page container hidden; the first NextPage opens the
 * container and, a frame later, starts listening for swipes. Disabling drops that subscription, so
 * the next showing has to open the pages again.
 */
#include "game/ui/GameplayPanel.h"

#include "game/framework/SystemManager.h"
#include "game/input/InputManager.h"
#include "game/media/AudioCaller.h"

namespace {
constexpr int kOpenSound = 0;
constexpr int kPageChangeSound = 1;
constexpr int kCloseSound = 2;
} // namespace

void GameplayPanel::Describe(engine::TypeBuilder<GameplayPanel>& t) {
    t.Field("title", &GameplayPanel::title)
        .Field("body", &GameplayPanel::body)
        .Field("image", &GameplayPanel::image)
        .Field("pagesContainer", &GameplayPanel::pagesContainer)
        .Field("leftArrow", &GameplayPanel::leftArrow)
        .Field("rightArrow", &GameplayPanel::rightArrow)
        .Field("pageText", &GameplayPanel::pageText)
        .Field("closeButton", &GameplayPanel::closeButton)
        .Field("audioCaller", &GameplayPanel::audioCaller)
        .Field("gameplayPanelPages", &GameplayPanel::gameplayPanelPages);
    t.Method("NextPage", &GameplayPanel::NextPage)
        .Method("PreviousPage", &GameplayPanel::PreviousPage)
        .Method("PlayAudioTutorialOpen", &GameplayPanel::PlayAudioTutorialOpen)
        .Method("PlayAudioTutorialPageChange", &GameplayPanel::PlayAudioTutorialPageChange)
        .Method("PlayAudio", &GameplayPanel::PlayAudio)
        .Method("Close", &GameplayPanel::Close);
}

void GameplayPanel::Awake() {
    // The arrows and the picture are wired as images, so their buttons are looked up here once; an
    // image without a button leaves a null that later code checks for.
    if (leftArrow) _leftArrowButton = leftArrow->GetGameObject().GetComponent<engine::ui::Button>();
    if (rightArrow) _rightArrowButton = rightArrow->GetGameObject().GetComponent<engine::ui::Button>();
    if (image) _centerImageButton = image->GetGameObject().GetComponent<engine::ui::Button>();
    _audioSource = GetGameObject().GetComponentInChildren<engine::AudioSource>(true);
}

void GameplayPanel::OnEnable() {
    _pageIndex = 0;
    // The index must be reset before this draw. For a valid cover it also asks for the page-change
    // sound, ahead of the open sound below.
    SetCurrentPageData();
    if (pagesContainer) pagesContainer->SetActive(false);
    if (_centerImageButton) _centerImageButton->SetEnabled(true);
    PlayAudioTutorialOpen();
}

void GameplayPanel::OnDisable() { _swipeSubs.Clear(); }

void GameplayPanel::SetCurrentPageData() {
    const int count = static_cast<int>(gameplayPanelPages.size());
    // An empty page list ends here too, since even index 0 is then out of range.
    if (_pageIndex < 0 || _pageIndex >= count) {
        Debug::LogWarning("Invalid GameplayPanel page " + std::to_string(_pageIndex));
        return;
    }
    const GameplayPanelPage& page = gameplayPanelPages[static_cast<size_t>(_pageIndex)];
    if (title) title->SetText(page.title);
    if (body) body->SetText(page.body);
    if (image) image->SetSprite(page.image);
    // The cover is left out of the numbering: with 4 entries, index 1 reads "1/3" and index 3
    // reads "3/3".
    if (pageText) pageText->SetText(std::to_string(_pageIndex) + "/" + std::to_string(count - 1));
    // Page 1 is as far back as the arrows go, because PreviousPage does not return to the cover.
    if (_leftArrowButton) _leftArrowButton->SetInteractable(_pageIndex != 1);
    if (_rightArrowButton) _rightArrowButton->SetInteractable(_pageIndex != count - 1);
    if (closeButton) closeButton->SetActive(_pageIndex == count - 1);
    PlayAudioTutorialPageChange();
}

void GameplayPanel::NextPage() {
    // A hidden container means the cover is showing. The centre button is switched off along with
    // it, so from here on the pages turn by arrows and swipes.
    if (pagesContainer && !pagesContainer->IsActiveSelf()) {
        pagesContainer->SetActive(true);
        if (_centerImageButton) _centerImageButton->SetEnabled(false);
        // Waiting a frame keeps a swipe raised during this call from turning a second page. The
        // reference is checked because the panel may be destroyed meanwhile.
        const Ref<GameplayPanel> self(this);
        const auto subscribe = [self] {
            if (self) self->SubscribeSwipe();
        };
        if (SystemManager* system = SystemManager::Instance())
            system->NextFramesExecution(1, subscribe);
        else
            subscribe();
    }
    ++_pageIndex;
    // On the last page the step is taken back: with 4 entries, 3 becomes 4 and returns to 3, with
    // no redraw and no sound.
    const int count = static_cast<int>(gameplayPanelPages.size());
    if (_pageIndex < count)
        SetCurrentPageData();
    else
        _pageIndex = count - 1;
}

void GameplayPanel::SubscribeSwipe() {
    // The panel may have gone in that frame: its swipes are heard only while it shows.
    if (!IsEnabled() || !GetGameObject().IsActiveInHierarchy()) return;
    // Cleared first so that one swipe is handled once, even if this runs twice in a showing.
    _swipeSubs.Clear();
    _swipeSubs.Add(InputManager::EventSwipe, this, &GameplayPanel::HandleSwipe);
}

void GameplayPanel::PreviousPage() {
    // From page 1 the index drops to 0 and is put back to 1, without a redraw.
    --_pageIndex;
    if (_pageIndex > 0)
        SetCurrentPageData();
    else
        _pageIndex = 1;
}

void GameplayPanel::HandleSwipe(const SwipeData& swipe) {
    // The page follows the finger: swiping left brings the next one. Other directions do nothing.
    if (swipe.Direction() == EDIRECTION::LEFT)
        NextPage();
    else if (swipe.Direction() == EDIRECTION::RIGHT)
        PreviousPage();
}

void GameplayPanel::PlayAudioTutorialOpen() {
    if (audioCaller) audioCaller->Play(kOpenSound);
}

void GameplayPanel::PlayAudioTutorialPageChange() {
    if (audioCaller) audioCaller->Play(kPageChangeSound);
}

void GameplayPanel::PlayAudio(engine::AudioClip* clip) {
    if (_audioSource && clip) _audioSource->PlayOneShot(clip);
}

void GameplayPanel::Close() {
    if (audioCaller) audioCaller->Play(kCloseSound);
    BasePanel::Close();
}
