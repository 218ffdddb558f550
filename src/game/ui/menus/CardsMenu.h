#pragma once
// The intro's cards page: plays the privacy card on the video page, then loads the next scene a little after
// the video has closed.
#include <string>

#include "engine/video/VideoClip.h"
#include "game/ui/menus/Menu.h"

namespace Menus {

class MenuLinker;

class CardsMenu : public Menu {
    NAURO_TYPE(CardsMenu, Menu)
public:
    float timeToLoadNextScene = 2.0f; // seconds of game time
    std::string nextScene;            // the scene's name
    MenuLinker* videoMenu = nullptr;
    engine::VideoClip* privacyCard = nullptr;

    static void Describe(engine::TypeBuilder<CardsMenu>& t);

protected:
    void Start() override;

private:
    void EndCards();
    void LoadNextScene();
};

} // namespace Menus
