#pragma once
// Base of every page of the menu stack. A page is a template whose root carries a canvas and one component
// derived from this; the manager that instantiated it orders its canvas and shows or hides it.
#include <functional>
#include <typeinfo>

#include "game/Prelude.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Canvas;
}

namespace Menus {

class MenuLinker;
class MenuManager;

class Menu : public engine::Component {
    NAURO_TYPE(Menu, engine::Component)
public:
    ~Menu() override = 0;

    // Opening this page first destroys the whole stack.
    bool resetMenuStackOnStart = false;
    // Showing this page hides the pages under it.
    bool disableMenusUnder = true;
    // Called each time the page is enabled, when set.
    std::function<void()> onEnableAction;
    // Called at the start of the close routine, when set; the routine then waits closeAnimationLength.
    std::function<void()> onCloseAction;
    float closeAnimationLength = 0.0f; // seconds of game time
    bool closeAnimationRunning = false;
    // The manager that instantiated the page; empty for a page placed directly in a scene.
    Ref<Menus::MenuManager> menuManager;

    static void Describe(engine::TypeBuilder<Menu>& t);

    engine::ui::Canvas* Canvas() const { return _canvas.Get(); }
    void Canvas(engine::ui::Canvas* canvas);
    bool ResetMenuStackOnStart() const { return resetMenuStackOnStart; }
    bool DisableMenusUnder() const { return disableMenusUnder; }
    Menus::MenuManager* MenuManager() const { return menuManager.Get(); }

    // Stores the manager and makes `camera` the page canvas's world camera.
    void Initialize(Menus::MenuManager* manager, engine::Camera* camera);

    virtual void OnBackPressed();
    // Closes through the manager (the page stays recorded above the showing one); a page without a manager
    // destroys its own object.
    virtual void Close();

    // These go through the manager and throw MissingReferenceException for a linker without a page.
    void OpenMenu(const MenuLinker& menuLinker);
    // Throws std::bad_cast when the page now showing is not a T.
    template <class T>
    T* OpenMenuOfType(const MenuLinker& menuLinker);
    void DestroyMenuInStack(const MenuLinker& menuLinker, bool destroyImmediately);
    void CloseALLMenus();
    bool IsMenuEnabled(const MenuLinker& menuLinker) const;

    // The close routine: onCloseAction, the timed wait, then the end action. A close while the wait runs is
    // ignored. Started by the caller on an object of its choice.
    Routine PlayCloseAnimation(std::function<void()> onCloseAnimationEnd);

protected:
    // The creation hook finds the canvas; the enable hook calls onEnableAction. Overrides call these first.
    void Awake() override;
    void OnEnable() override;

private:
    Menus::Menu* OpenThroughManager(const MenuLinker& menuLinker);
    Routine WaitCloseAnimation();

    Ref<engine::ui::Canvas> _canvas;
};

template <class T>
T* Menu::OpenMenuOfType(const MenuLinker& menuLinker) {
    Menus::Menu* opened = OpenThroughManager(menuLinker);
    if (!opened) return nullptr;
    T* page = dynamic_cast<T*>(opened);
    if (!page) throw std::bad_cast();
    return page;
}

} // namespace Menus
