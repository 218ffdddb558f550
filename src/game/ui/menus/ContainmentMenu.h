#pragma once
// The captured-ghost gallery: one card per episode in a snapping horizontal list. The centred card lights the
// green lamp, shows the ghost's name, class, background and 3D model when its ghost has been caught, else the
// red lamp and the empty background; it opens on the episode just won in the game scene, else on the first.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/menus/Menu.h"

class Episodes;

namespace Menus {

class ContainmentBackground;
class ContainmentGhostUIPrefab;
class ScrollGoToCenterPrefab;

class ContainmentMenu : public Menu {
    NAURO_TYPE(ContainmentMenu, Menu)
public:
    static constexpr const char* _CONTAINMENT_RESOURCES_FOLDER = "ContainmentGhosts/";

    Episodes* episodes = nullptr;
    Ref<ScrollGoToCenterPrefab> scrollGoToCenterPrefab;
    engine::Template* containmentBackgroundPrefab = nullptr;
    Ref<GameObject> redLightOnObj, greenLightOnObj;
    Ref<engine::ui::MeshText> ghostName, ghostClass;
    Ref<engine::ui::RectTransform> horrizontalList;
    Ref<engine::Animation> touchContainmentAnim;
    Ref<engine::Transform> ghostCamera;
    Ref<engine::ui::RectTransform> contentPanel;

    static void Describe(engine::TypeBuilder<ContainmentMenu>& t);

    // Slides the list to the card and selects it.
    void GoToPrefab(ContainmentGhostUIPrefab* prefabScript);
    // The unit's touch: its animation, and the selected ghost's special animation.
    void OnTouchContainment();

    ContainmentBackground* Background() const { return background.Get(); }
    engine::ui::RectTransform* GhostSelected() const { return ghostSelected.Get(); }
    // The model made for a card, or null.
    GameObject* GhostOf(const ContainmentGhostUIPrefab* card) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

private:
    void CreateBackground();
    Routine WaitFramesAndCheckLastEpisode();
    // The cards the page opens on: the hand-off episode's, else the first.
    std::vector<ContainmentGhostUIPrefab*> CardsToOpenOn() const;
    void CheckLastEpisodeComplete();
    Routine WaitAndSlideList(Ref<ContainmentGhostUIPrefab> prefabScript);
    void OnUIPrefabSelect(engine::ui::RectTransform* ghostUIPrefab);
    void DeactivateAllGhostsInstantiated();
    void InstantiateGhost(ContainmentGhostUIPrefab& prefabScript);
    std::vector<engine::Animator*> GetGhostAnimators() const;
    void PlayGhostSpecialAnim();

    Ref<ContainmentBackground> background;
    std::map<const ContainmentGhostUIPrefab*, Ref<GameObject>> ghostsInstantiated;
    float scrollXDif = 0.0f;
    Ref<engine::ui::RectTransform> ghostSelected;
    Ref<ContainmentGhostUIPrefab> _ghostSelectedCard;
    Ref<ScrollGoToCenterPrefab> _selectSource;
    engine::EventToken _selectToken = 0;
};

} // namespace Menus
