/*
 * Keeps one list of pages in which currentShowingMenu separates the live part from the recorded
 * pages above it. Opening tries the showing page, then the recorded one right above it, and only
 * then makes a new instance, which first discards the recorded pages. Closing the showing page
 * hides it and moves the index down, while destroying a page removes its entry and corrects the
 * index. A walk down the stack then hides or shows pages until it meets one that hides those under
 * it. Start and the back key handler log errors; other callers receive them.
 */
#include "game/ui/menus/MenuManager.h"

#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/input/InputManager.h"
#include "game/saves/PlayerData.h"
#include "game/ui/menus/MenuErrors.h"

namespace Menus {

void MenuManager::Describe(engine::TypeBuilder<MenuManager>& t) {
    t.Field("startingScreen", &MenuManager::startingScreen).Field("UICamera", &MenuManager::UICamera);
    t.Method("ResetStack", &MenuManager::ResetStack);
}

void MenuManager::Start() {
    // The first run opens nothing here: the start-up screen check asks for the camera first.
    if (PlayerData::IsFirstTimePlaying()) return;
    try {
        OpenMenu();
    } catch (const std::exception& e) {
        LogMenuError(e);
    }
}

void MenuManager::OnEnable() { _subs.Add(InputManager::EventAndroidBack, this, &MenuManager::HandleEventAndroidBack); }

void MenuManager::HandleEventAndroidBack() {
    // The bottom page never receives the back key.
    if (currentShowingMenu <= 0 || currentShowingMenu >= StackSize()) return;
    Menus::Menu* showing = Entry(currentShowingMenu);
    if (!showing) return;
    try {
        showing->OnBackPressed();
    } catch (const std::exception& e) {
        LogMenuError(e);
    }
}

Menus::Menu* MenuManager::OpenMenu(const MenuLinker& menuLinker) {
    // Both lookups throw for a linker without a page, before the stack is touched.
    const engine::Template& menu = menuLinker.Menu();
    const engine::TypeInfo& menuClass = menuLinker.MenuClass();
    Menus::Menu* result = IsSameMenu(menuClass);
    if (!result && IsPooledMenu(menuClass)) result = ShowLastRecordedMenu();
    if (!result) result = InstantiateNewMenu(menu);
    // Raised even when the requested page was already showing; a throw above skips it.
    if (OnMenuChanged.HasListeners()) OnMenuChanged.Raise(&menuLinker);
    return result;
}

void MenuManager::OpenMenu() {
    if (startingScreen) OpenMenu(*startingScreen);
}

// Any index is accepted: one outside the stack gives null, as does an entry whose reference is
// empty, so callers test the result instead of the range.
Menus::Menu* MenuManager::Entry(int index) const {
    if (index < 0 || index >= StackSize()) return nullptr;
    return menuStack[static_cast<size_t>(index)].Get();
}

// Type descriptors are compared by address, so the class must match exactly; a page of a derived
// class does not count.
Menus::Menu* MenuManager::IsSameMenu(const engine::TypeInfo& menuClass) const {
    Menus::Menu* showing = Entry(currentShowingMenu);
    return showing && &showing->GetType() == &menuClass ? showing : nullptr;
}

Menus::Menu* MenuManager::IsPooledMenu(const engine::TypeInfo& menuClass) const {
    // With three entries and index 2 showing, nothing is recorded above. With index 1 showing,
    // entry 2 is the only candidate, even if more pages are recorded higher up.
    if (currentShowingMenu >= StackSize() - 1) return nullptr;
    Menus::Menu* recorded = Entry(currentShowingMenu + 1);
    return recorded && &recorded->GetType() == &menuClass ? recorded : nullptr;
}

// Call only after IsPooledMenu has returned a page: the entry above the showing one is used
// without a null check.
Menus::Menu* MenuManager::ShowLastRecordedMenu() {
    ++currentShowingMenu;
    Menus::Menu* recorded = Entry(currentShowingMenu);
    recorded->GetGameObject().SetActive(true);
    DisableMenusUnder(*recorded);
    return recorded;
}

Menus::Menu* MenuManager::InstantiateNewMenu(const engine::Template& menu) {
    // Refused before anything is made, so a failed open leaves no object behind.
    if (!HasCanvas(menu)) throw MissingReferenceException("Menu with no Canvas");
    GameObject* object = engine::Instantiate(menu, &GetTransform());
    Menus::Menu* page = object->GetComponent<Menus::Menu>();
    // Covers a page whose creation hook has not set its canvas by now.
    if (page && !page->Canvas()) page->Canvas(page->GetComponent<engine::ui::Canvas>());
    if (!page || !page->Canvas()) {
        engine::DestroyImmediate(object);
        throw MissingReferenceException("Menu with no Canvas");
    }
    page->Initialize(this, UICamera.Get());
    // Recorded pages go first so that the last entry is the showing page when the sorting order is
    // taken from it. With A showing and B recorded, opening C destroys B, and C takes index 1 with
    // A's order plus one.
    DestroyAllTopInactiveMenus();
    CalculateMenusOrder(*page);
    AddToStack(*page);
    DisableMenusUnder(*page);
    return page;
}

void MenuManager::DestroyAllTopInactiveMenus() {
    // Runs from the top down so that erasing an entry does not shift those still to be visited.
    for (int i = StackSize() - 1; i > currentShowingMenu; --i) {
        if (Menus::Menu* recorded = Entry(i)) engine::Destroy(&recorded->GetGameObject());
        menuStack.erase(menuStack.begin() + i);
    }
}

void MenuManager::CalculateMenusOrder(Menus::Menu& instantiatedMenu) {
    // The new page is not in the stack yet, so the reset spares it. The stack is then empty and
    // the page keeps the sorting order of its own canvas.
    if (instantiatedMenu.ResetMenuStackOnStart()) ResetStack();
    if (!menuStack.empty()) SetOrder(instantiatedMenu);
}

void MenuManager::SetOrder(Menus::Menu& instantiatedMenu) {
    const Menus::Menu* last = Entry(StackSize() - 1);
    if (!last || !last->Canvas()) return;
    instantiatedMenu.Canvas()->sortingOrder = last->Canvas()->sortingOrder + 1;
}

void MenuManager::AddToStack(Menus::Menu& instantiatedMenu) {
    menuStack.emplace_back(&instantiatedMenu);
    currentShowingMenu = StackSize() - 1;
}

void MenuManager::DisableMenusUnder(const Menus::Menu& instantiatedMenu) {
    if (!instantiatedMenu.DisableMenusUnder()) return;
    // The page that ends the walk is hidden too; those beneath it were hidden when it was shown.
    // If A hides lower pages and B does not, opening a hiding page C over them hides B, then A,
    // and stops.
    for (int i = currentShowingMenu - 1; i >= 0; --i) {
        Menus::Menu* under = Entry(i);
        if (!under) continue;
        under->GetGameObject().SetActive(false);
        if (under->DisableMenusUnder()) break;
    }
}

void MenuManager::CloseMenu(Menus::Menu& menu) {
    if (Entry(currentShowingMenu) == &menu) {
        CloseTopMenu();
        return;
    }
    // This very page goes, not merely the topmost of its class: two pages of one class can be in the stack.
    CheckStackExceptions();
    if (IndexOf(&menu) >= 0) DestroyEntry(menu, false);
}

// Needs at least two entries and a showing index above 0. Two entries with index 0 showing also
// throw, because the second is only a recorded page.
void MenuManager::CheckStackExceptions() const {
    if (menuStack.empty()) throw std::runtime_error("Menu Stack is empty");
    if (menuStack.size() == 1)
        throw std::runtime_error(
            "Can't close any Menu, because it's the only one left! Use 'ResetStack' as an alternative.");
    if (currentShowingMenu <= 0)
        throw std::runtime_error(
            "Can't close Menu, because it's the first in the stack! Use 'ResetStack' as an alternative.");
}

void MenuManager::CloseTopMenu() {
    CheckStackExceptions();
    // The entry stays in the list while the index drops, which puts the closed page exactly where
    // IsPooledMenu looks for it.
    DisableShowingMenu();
    ReActiveMenusBelow(currentShowingMenu);
}

void MenuManager::DisableShowingMenu() {
    if (Menus::Menu* showing = Entry(currentShowingMenu)) showing->GetGameObject().SetActive(false);
    --currentShowingMenu;
}

// Mirror of DisableMenusUnder, but it starts with the page at the index itself. If B leaves lower
// pages visible and A hides them, closing C above both shows B, then A, and stops.
void MenuManager::ReActiveMenusBelow(int startingIndex) {
    for (int i = startingIndex; i >= 0; --i) {
        Menus::Menu* below = Entry(i);
        if (!below) continue;
        below->GetGameObject().SetActive(true);
        if (below->DisableMenusUnder()) break;
    }
}

// The stack checks come before the search, so this can throw even when no page of the class
// exists; otherwise a missing class does nothing.
void MenuManager::DestroyMenuInStack(const engine::TypeInfo& menuClass, bool destroyImmediately) {
    CheckStackExceptions();
    int found = -1;
    for (int i = StackSize() - 1; i >= 0; --i) {
        const Menus::Menu* entry = Entry(i);
        if (entry && &entry->GetType() == &menuClass) {
            found = i;
            break;
        }
    }
    if (found < 0) return;
    DestroyEntry(*Entry(found), destroyImmediately);
}

int MenuManager::IndexOf(const Menus::Menu* page) const {
    for (int i = 0; i < StackSize(); ++i)
        if (Entry(i) == page) return i;
    return -1;
}

void MenuManager::DestroyEntry(Menus::Menu& page, bool destroyImmediately) {
    if (destroyImmediately) {
        DestroyMenu(IndexOf(&page));
        return;
    }
    // The stack may change during the close routine's wait: the page is looked up again when it ends.
    StartRoutine(page.PlayCloseAnimation([self = Ref<MenuManager>(this), target = Ref<Menus::Menu>(&page)] {
        if (self && target) self->DestroyMenu(self->IndexOf(target.Get()));
    }));
}

void MenuManager::DestroyMenu(int index) {
    // The index was found before the close routine's wait; the stack may have shrunk since.
    if (index < 0 || index >= StackSize()) {
        Debug::LogError("MenuManager.DestroyMenu: no page at index " + std::to_string(index) + " any more");
        return;
    }
    if (Menus::Menu* page = Entry(index)) engine::Destroy(&page->GetGameObject());
    menuStack.erase(menuStack.begin() + index);
    // A recorded page above the showing one leaves the showing one where it is; the showing page itself or one
    // below it moves the showing entry down one. Then the pages from the showing one down show again as far as the
    // first page that hides those under it.
    if (index > currentShowingMenu) return;
    // With A, B, C and index 2 showing, removing B leaves A, C and index 1, still C. Removing C
    // instead leaves A, B and index 1, now B.
    --currentShowingMenu;
    ReActiveMenusBelow(currentShowingMenu);
}

void MenuManager::ResetStack() {
    for (const Ref<Menus::Menu>& entry : menuStack)
        if (Menus::Menu* page = entry.Get()) engine::Destroy(&page->GetGameObject());
    // With no entries left, Entry gives null for any index, so no page counts as showing until
    // AddToStack sets the index again.
    menuStack.clear();
}

// Looks at the whole stack, so a page left visible under the showing one counts as enabled too.
bool MenuManager::IsMenuEnabled(const engine::TypeInfo& menuClass) const {
    for (const Ref<Menus::Menu>& entry : menuStack) {
        const Menus::Menu* page = entry.Get();
        if (page && &page->GetType() == &menuClass && page->GetGameObject().IsActiveInHierarchy()) return true;
    }
    return false;
}

Menus::Menu* MenuManager::GetCurrentShowingMenu() const { return Entry(currentShowingMenu); }

} // namespace Menus
