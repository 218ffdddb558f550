/*
 * Runs the captured-ghost gallery. Selections come from the scrolling list's event, the opening
 * routine or GoToPrefab, and all end in OnUIPrefabSelect, which sets lights, labels and background
 * and shows the card's model under the ghost camera. Models are created when first needed and kept
 * per card, switched off while another card is selected. The opening routine selects a card, lets
 * the list start, then selects it again, while a separate routine slides the list to it.
 */
#include "game/ui/menus/ContainmentMenu.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "game/episodes/Episodes.h"
#include "game/ui/menus/ContainmentBackground.h"
#include "game/ui/menus/ContainmentGhostUIPrefab.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/ScrollGoToCenterPrefab.h"

namespace Menus {
namespace {
// Gives null both for a missing child and for one that is not a card, so callers need a single
// test.
ContainmentGhostUIPrefab* CardOf(engine::Transform* child) {
    return child ? child->GetGameObject().GetComponent<ContainmentGhostUIPrefab>() : nullptr;
}
// The lambda takes an unsigned char because std::tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
} // namespace

void ContainmentMenu::Describe(engine::TypeBuilder<ContainmentMenu>& t) {
    t.Field("episodes", &ContainmentMenu::episodes)
        .Field("scrollGoToCenterPrefab", &ContainmentMenu::scrollGoToCenterPrefab)
        .Field("containmentBackgroundPrefab", &ContainmentMenu::containmentBackgroundPrefab)
        .Field("redLightOnObj", &ContainmentMenu::redLightOnObj)
        .Field("greenLightOnObj", &ContainmentMenu::greenLightOnObj)
        .Field("ghostName", &ContainmentMenu::ghostName)
        .Field("ghostClass", &ContainmentMenu::ghostClass)
        .Field("horrizontalList", &ContainmentMenu::horrizontalList)
        .Field("touchContainmentAnim", &ContainmentMenu::touchContainmentAnim)
        .Field("ghostCamera", &ContainmentMenu::ghostCamera)
        .Field("contentPanel", &ContainmentMenu::contentPanel);
    t.Method("OnTouchContainment", &ContainmentMenu::OnTouchContainment);
}

void ContainmentMenu::Awake() {
    Menu::Awake();
    if (!horrizontalList || horrizontalList->GetTransform().GetChildCount() == 0) {
        Debug::LogError("ContainmentMenu " + GetName() + " needs at least one card in its horrizontalList");
        return;
    }
    const auto* first =
        horrizontalList->GetTransform().GetChild(0)->GetGameObject().GetComponent<engine::ui::RectTransform>();
    const auto* layout = horrizontalList->GetGameObject().GetComponent<engine::ui::HorizontalLayoutGroup>();
    // Half the first card's width plus the left padding: 300 wide with 40 of padding gives 190.
    // WaitAndSlideList measures its offset from this.
    scrollXDif =
        (first ? first->GetRect().width * 0.5f : 0.0f) + (layout ? static_cast<float>(layout->padding.left) : 0.0f);
}

void ContainmentMenu::OnEnable() {
    Menu::OnEnable();
    // Held only while enabled: a page shown again must not answer each selection twice.
    if (scrollGoToCenterPrefab) {
        // Remembered with the token, so that OnDisable unsubscribes from the same list even if
        // scrollGoToCenterPrefab has changed by then.
        _selectSource = scrollGoToCenterPrefab;
        const Ref<ContainmentMenu> self(this);
        _selectToken = scrollGoToCenterPrefab->onPrefabSelectedChange.Add([self](engine::ui::RectTransform* card) {
            if (self) self->OnUIPrefabSelect(card);
        });
    }
    // The background belongs to the page: it shows and hides with it.
    if (background) background->GetGameObject().SetActive(true);
}

void ContainmentMenu::OnDisable() {
    if (_selectSource) _selectSource->onPrefabSelectedChange.Remove(_selectToken);
    _selectSource = nullptr;
    if (background) background->GetGameObject().SetActive(false);
}

void ContainmentMenu::OnDestroy() {
    // The background was instantiated without this page as its parent, so the page has to destroy
    // it itself.
    if (background) engine::Destroy(&background->GetGameObject());
}

void ContainmentMenu::Start() {
    CreateBackground();
    StartRoutine(WaitFramesAndCheckLastEpisode());
}

// Makes at most one background. Start calls it, and so does OnUIPrefabSelect when a selection
// finds none.
void ContainmentMenu::CreateBackground() {
    if (background) return;
    if (!containmentBackgroundPrefab) {
        Debug::LogError("ContainmentMenu " + GetName() + " has no containmentBackgroundPrefab");
        return;
    }
    GameObject* object = engine::Instantiate(*containmentBackgroundPrefab);
    background = object ? object->GetComponent<ContainmentBackground>() : nullptr;
    if (!background) {
        Debug::LogError("ContainmentMenu: its containmentBackgroundPrefab carries no ContainmentBackground");
        return;
    }
    // The camera is taken from the menu manager at run time; without a manager the canvas gets
    // none.
    if (auto* canvas = object->GetComponent<engine::ui::Canvas>())
        canvas->worldCamera = MenuManager() ? MenuManager()->Camera() : nullptr;
}

// The opening card is selected twice. If it is still selected with a caught ghost, the second call
// returns early; with an uncaught one all steps run again, since OnUIPrefabSelect forgets such a
// card.
Routine ContainmentMenu::WaitFramesAndCheckLastEpisode() {
    CheckLastEpisodeComplete();
    co_await NextFrame();
    // The list's own start announces its first card; the card the page opens on must win over it.
    for (ContainmentGhostUIPrefab* card : CardsToOpenOn())
        OnUIPrefabSelect(card->GetGameObject().GetComponent<engine::ui::RectTransform>());
    co_await engine::EndOfFrame();
    if (contentPanel) {
        // Only the vertical size and offset are zeroed; the x values are written back unchanged,
        // which keeps any horizontal scroll.
        const Vector2 size = contentPanel->GetSizeDelta();
        contentPanel->SetSizeDelta(Vector2(size.x, 0.0f));
        const Vector2 at = contentPanel->GetAnchoredPosition();
        contentPanel->SetAnchoredPosition(Vector2(at.x, 0.0f));
    }
}

// With no completed episode this is the first card; otherwise it is each card with the last
// completed index. If that is 2, cards with indexes 0, 2 and 3 give the second one, and no match
// gives an empty list.
std::vector<ContainmentGhostUIPrefab*> ContainmentMenu::CardsToOpenOn() const {
    std::vector<ContainmentGhostUIPrefab*> cards;
    if (!horrizontalList || horrizontalList->GetTransform().GetChildCount() == 0) return cards;
    const engine::Transform& list = horrizontalList->GetTransform();
    const int last = episodes ? episodes->lastEpisodeIndexComplete : Episodes::NO_INDEX;
    if (last == Episodes::NO_INDEX) {
        if (ContainmentGhostUIPrefab* card = CardOf(list.GetChild(0))) cards.push_back(card);
        return cards;
    }
    for (engine::Transform* child : list.Children())
        if (ContainmentGhostUIPrefab* card = CardOf(child); card && card->myEpisodeIndex == last) cards.push_back(card);
    return cards;
}

void ContainmentMenu::CheckLastEpisodeComplete() {
    for (ContainmentGhostUIPrefab* card : CardsToOpenOn()) {
        StartRoutine(WaitAndSlideList(card));
        OnUIPrefabSelect(card->GetGameObject().GetComponent<engine::ui::RectTransform>());
    }
}

// Takes a Ref because the card may be destroyed during the waits. Its position is read after them,
// so the slide uses where the card stands by then.
Routine ContainmentMenu::WaitAndSlideList(Ref<ContainmentGhostUIPrefab> prefabScript) {
    co_await NextFrame();
    co_await engine::EndOfFrame();
    if (!prefabScript || !horrizontalList) co_return;
    const auto* card = prefabScript->GetComponent<engine::ui::RectTransform>();
    if (!card) co_return;
    const Vector2 at = horrizontalList->GetAnchoredPosition();
    // Brings the card to where the first one rests. With scrollXDif at 190, a card at x 190 gives
    // an offset of 0 and one at 490 gives -300.
    horrizontalList->SetAnchoredPosition(Vector2(scrollXDif - card->GetAnchoredPosition().x, at.y));
}

// The selection takes effect at once, while the list moves at the end of the next frame.
void ContainmentMenu::GoToPrefab(ContainmentGhostUIPrefab* prefabScript) {
    if (!prefabScript) return;
    StartRoutine(WaitAndSlideList(prefabScript));
    OnUIPrefabSelect(prefabScript->GetComponent<engine::ui::RectTransform>());
}

void ContainmentMenu::OnUIPrefabSelect(engine::ui::RectTransform* ghostUIPrefab) {
    // A repeated announcement of the selected card changes nothing, so its model isn't switched
    // off and on again.
    if (!ghostUIPrefab || ghostUIPrefab == ghostSelected.Get()) return;
    ContainmentGhostUIPrefab* card = ghostUIPrefab->GetComponent<ContainmentGhostUIPrefab>();
    if (!card) return;
    ghostSelected = ghostUIPrefab;
    // Must be set before InstantiateGhost, which reaches the new model's animators through this
    // card.
    _ghostSelectedCard = card;
    // Every model goes off first, so at most the new card's model shows afterwards.
    DeactivateAllGhostsInstantiated();
    const bool hasGhost = card->IsCaptured();
    if (redLightOnObj) redLightOnObj->SetActive(!hasGhost);
    if (greenLightOnObj) greenLightOnObj->SetActive(hasGhost);
    if (ghostName) {
        ghostName->SetText(hasGhost ? card->ghostName : std::string());
        // A name containing "gnarl" in any letter case is drawn at 40 instead of 54, but only
        // while it is shown; the empty label of an uncaught ghost gets 54.
        const bool gnarl = Lower(card->ghostName).find("gnarl") != std::string::npos;
        ghostName->fontSize = gnarl && !ghostName->GetText().empty() ? 40.0f : 54.0f;
    }
    if (ghostClass) ghostClass->SetText(hasGhost ? card->ghostClass : std::string());
    if (!background) CreateBackground();
    if (background) background->Fill(hasGhost);
    if (hasGhost) {
        InstantiateGhost(*card);
    } else {
        // So that selecting this card again runs these steps again.
        ghostSelected = nullptr;
        _ghostSelectedCard = nullptr;
    }
}

// The models stay in the map, ready to be switched on again by InstantiateGhost.
void ContainmentMenu::DeactivateAllGhostsInstantiated() {
    for (auto& [card, model] : ghostsInstantiated)
        if (model) model->SetActive(false);
}

GameObject* ContainmentMenu::GhostOf(const ContainmentGhostUIPrefab* card) const {
    const auto found = ghostsInstantiated.find(card);
    return found == ghostsInstantiated.end() ? nullptr : found->second.Get();
}

// Shows the card's existing model or loads one by name. A failed attempt stores nothing, so a
// later selection of the card tries again.
void ContainmentMenu::InstantiateGhost(ContainmentGhostUIPrefab& prefabScript) {
    if (GameObject* model = GhostOf(&prefabScript)) {
        model->SetActive(true);
        return;
    }
    if (prefabScript.ghostPrefabName.empty()) {
        Debug::LogWarning("ContainmentGhostUIPrefab with no ghost");
        return;
    }
    const std::string path = std::string(_CONTAINMENT_RESOURCES_FOLDER) + prefabScript.ghostPrefabName;
    const engine::Template* ghost =
        engine::Resources::Exists(path) ? engine::Resources::Load<engine::Template>(path) : nullptr;
    if (!ghost) {
        Debug::LogError("ERROR: ContainmentMenu found no ghost model \"" + path + "\"");
        return;
    }
    GameObject* model = engine::Instantiate(*ghost, ghostCamera.Get());
    // Stored before the loop below, because GetGhostAnimators finds the model through this map.
    ghostsInstantiated[&prefabScript] = model;
    // Selections switch models off and on; the flag lets an animator keep its state across that.
    for (engine::Animator* animator : GetGhostAnimators())
        animator->keepAnimatorStateOnDisable = true;
}

// Covers the selected card's model only, and is empty when no card is selected or it has no model.
std::vector<engine::Animator*> ContainmentMenu::GetGhostAnimators() const {
    std::vector<engine::Animator*> animators;
    GameObject* model = _ghostSelectedCard ? GhostOf(_ghostSelectedCard.Get()) : nullptr;
    if (!model) return animators;
    const engine::Transform& t = model->GetTransform();
    const auto animatorOfChild = [&t](int i) -> engine::Animator* {
        engine::Transform* child = i < t.GetChildCount() ? t.GetChild(i) : nullptr;
        return child ? child->GetGameObject().GetComponent<engine::Animator>() : nullptr;
    };
    // This holder carries its animators on its first four children. The match is exact, "(Clone)"
    // included, so a renamed model would fall to the general rule below.
    if (model->name == "MiniGlorbs_Containment_holder(Clone)") {
        for (int i = 0; i < 4; ++i)
            if (engine::Animator* animator = animatorOfChild(i)) animators.push_back(animator);
        return animators;
    }
    // The model's own animator wins; the first child's is used when it has none.
    if (engine::Animator* own = model->GetComponent<engine::Animator>())
        animators.push_back(own);
    else if (engine::Animator* child = animatorOfChild(0))
        animators.push_back(child);
    return animators;
}

void ContainmentMenu::OnTouchContainment() {
    if (touchContainmentAnim) {
        // Rewound so that a touch during the animation starts it over.
        touchContainmentAnim->Rewind();
        touchContainmentAnim->Play();
    }
    // An uncaught card is never left selected, so touching an empty containment plays just the
    // touch animation.
    if (ghostSelected) PlayGhostSpecialAnim();
}

void ContainmentMenu::PlayGhostSpecialAnim() {
    for (engine::Animator* animator : GetGhostAnimators()) {
        // Skips an animator that is already in the special animation or on its way into it, since
        // a trigger set then could stay pending and play it a second time.
        if (animator->GetCurrentAnimatorStateInfo(0).IsName("Special")) continue;
        if (animator->GetAnimatorTransitionInfo(0).IsName("AnyState -> Special")) continue;
        animator->SetTrigger("Special");
    }
}

} // namespace Menus
