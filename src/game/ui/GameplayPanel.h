#pragma once
// The paged how-to-play panel: a cover page, then pages turned by the arrows, the centre image or a swipe; the
// close control shows on the last page. Every showing starts again at the cover.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class AudioCaller;
class SwipeData;

class GameplayPanel : public BasePanel {
    NAURO_TYPE(GameplayPanel, BasePanel)
public:
    struct GameplayPanelPage {
        std::string title;
        std::string body;
        std::string image; // sprite
        static void Describe(engine::TypeBuilder<GameplayPanelPage>& t) {
            t.Field("title", &GameplayPanelPage::title)
                .Field("body", &GameplayPanelPage::body)
                .Field("image", &GameplayPanelPage::image);
        }
    };

    Ref<engine::ui::Text> title;
    Ref<engine::ui::Text> body;
    // Its button is the centre image button.
    Ref<engine::ui::Image> image;
    Ref<GameObject> pagesContainer;
    Ref<engine::ui::Image> leftArrow;
    Ref<engine::ui::Image> rightArrow;
    Ref<engine::ui::Text> pageText;
    Ref<GameObject> closeButton;
    // Sound 0 open, 1 page change, 2 close.
    Ref<AudioCaller> audioCaller;
    // Entry 0 is the cover.
    std::vector<GameplayPanelPage> gameplayPanelPages;

    static void Describe(engine::TypeBuilder<GameplayPanel>& t);

    void NextPage();
    void PreviousPage();
    void PlayAudioTutorialOpen();
    void PlayAudioTutorialPageChange();
    void PlayAudio(engine::AudioClip* clip);
    void Close() override;
    int PageIndex() const { return _pageIndex; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetCurrentPageData();
    void HandleSwipe(const SwipeData& swipe);
    void SubscribeSwipe();

    int _pageIndex = 0;
    Ref<engine::ui::Button> _leftArrowButton;
    Ref<engine::ui::Button> _rightArrowButton;
    Ref<engine::ui::Button> _centerImageButton;
    Ref<engine::AudioSource> _audioSource;
    Subscriptions _swipeSubs{this};
};
