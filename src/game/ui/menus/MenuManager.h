#pragma once
// Owns the menu scene's stack of pages. Pages are instantiated as its children, their canvases stacked by
// sorting order; showing a page hides the pages under it down to the first that hides its lower pages; a
// closed page stays hidden above the showing one (recorded) so that reopening it reuses the instance; the
// back key closes the showing page. Set-up faults throw (see MenuErrors.h); the stack is then unchanged.
#include <vector>

#include "game/Prelude.h"
#include "game/ui/menus/Menu.h"
#include "game/ui/menus/MenuLinker.h"

namespace engine {
class Camera;
}

namespace Menus {

class MenuManager : public engine::Component {
    NAURO_TYPE(MenuManager, engine::Component)
public:
    // Raised after every open request, with the requested linker (the menu music listens).
    static inline engine::Event<const MenuLinker*> OnMenuChanged;

    // The page opened when the manager starts; the start-up screen check may set it before then. May be empty.
    MenuLinker* startingScreen = nullptr;
    // Given to every page canvas as its world camera.
    Ref<engine::Camera> UICamera;
    // Index 0 is the bottom. Entries above currentShowingMenu are recorded (closed, hidden) pages.
    std::vector<Ref<Menus::Menu>> menuStack;
    int currentShowingMenu = 0;

    static void Describe(engine::TypeBuilder<MenuManager>& t);

    // Opens the page the linker names and returns the page now showing: the showing page when it is of the
    // template's class, else the recorded page right above it when that one is, else a new instance.
    // Throws MissingReferenceException for a linker without a page or a page template without a canvas.
    Menus::Menu* OpenMenu(const MenuLinker& menuLinker);
    // Opens startingScreen when one is set.
    void OpenMenu();
    // Closes the showing page (it stays recorded); any other page is destroyed through DestroyMenuInStack.
    // Throws std::runtime_error when the stack has no page that can be closed.
    void CloseMenu(Menus::Menu& menu);
    // Removes the topmost page of that class (a recorded one included), after its close routine unless
    // destroyImmediately. Throws like CloseMenu.
    void DestroyMenuInStack(const engine::TypeInfo& menuClass, bool destroyImmediately);
    // Destroys every page and empties the stack.
    void ResetStack();
    bool IsMenuEnabled(const engine::TypeInfo& menuClass) const;
    // The entry at currentShowingMenu; null when there is none.
    Menus::Menu* GetCurrentShowingMenu() const;
    engine::Camera* Camera() const { return UICamera.Get(); }

protected:
    void OnEnable() override;
    void Start() override;

private:
    Menus::Menu* Entry(int index) const;
    int StackSize() const { return static_cast<int>(menuStack.size()); }
    Menus::Menu* IsSameMenu(const engine::TypeInfo& menuClass) const;
    Menus::Menu* IsPooledMenu(const engine::TypeInfo& menuClass) const;
    Menus::Menu* ShowLastRecordedMenu();
    Menus::Menu* InstantiateNewMenu(const engine::Template& menu);
    void DestroyAllTopInactiveMenus();
    void CalculateMenusOrder(Menus::Menu& instantiatedMenu);
    void SetOrder(Menus::Menu& instantiatedMenu);
    void AddToStack(Menus::Menu& instantiatedMenu);
    void DisableMenusUnder(const Menus::Menu& instantiatedMenu);
    void CloseTopMenu();
    void CheckStackExceptions() const;
    void DisableShowingMenu();
    void ReActiveMenusBelow(int startingIndex);
    void DestroyMenu(int index);
    int IndexOf(const Menus::Menu* page) const;
    // Removes that page: at once, or after its close routine.
    void DestroyEntry(Menus::Menu& page, bool destroyImmediately);
    // The device's back key, from the input hub (only its newest handler hears it).
    void HandleEventAndroidBack();

    Subscriptions _subs{this};
};

} // namespace Menus
