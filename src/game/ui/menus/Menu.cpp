/*
 * Gives pages their common life cycle: finding the canvas, taking a manager and camera, opening
 * other pages, and closing after an optional animation. Requests about other pages are passed to
 * the manager, which keeps the stack. Closing runs as a routine that waits for the animation and
 * only then tells the manager to drop the page. Without a manager, a page just destroys its own
 * object.
 */
#include "game/ui/menus/Menu.h"

#include "engine/ui/Canvas.h"
#include "game/ui/menus/MenuErrors.h"
#include "game/ui/menus/MenuLinker.h"
#include "game/ui/menus/MenuManager.h"

namespace Menus {

Menu::~Menu() = default;

void Menu::Describe(engine::TypeBuilder<Menu>& t) {
    t.Field("resetMenuStackOnStart", &Menu::resetMenuStackOnStart)
        .Field("disableMenusUnder", &Menu::disableMenusUnder)
        .Field("closeAnimationLength", &Menu::closeAnimationLength);
    t.Method("OnBackPressed", &Menu::OnBackPressed).Method("Close", &Menu::Close);
    t.Method("CloseALLMenus", &Menu::CloseALLMenus);
}

void Menu::Awake() {
    _canvas = GetComponent<engine::ui::Canvas>();
    // The manager refuses such templates before making them; a page placed in a scene is reported here.
    if (!_canvas) LogMenuError(MissingReferenceException("Menu with no Canvas"));
}

void Menu::Canvas(engine::ui::Canvas* canvas) { _canvas = canvas; }

void Menu::OnEnable() {
    if (onEnableAction) onEnableAction();
}

// The camera goes to the canvas only if one is already known, so Awake or the Canvas setter has to
// come first.
void Menu::Initialize(Menus::MenuManager* manager, engine::Camera* camera) {
    menuManager = manager;
    if (_canvas) _canvas->worldCamera = camera;
}

void Menu::OnBackPressed() { Close(); }

void Menu::Close() {
    if (!menuManager) {
        engine::Destroy(&GetGameObject());
        return;
    }
    // The page is captured as a Ref and tested when the callback runs, because it can be destroyed
    // while the animation plays.
    StartRoutine(PlayCloseAnimation([manager = menuManager, self = Ref<Menus::Menu>(this)] {
        if (manager && self) manager->CloseMenu(*self);
    }));
}

Routine Menu::PlayCloseAnimation(std::function<void()> onCloseAnimationEnd) {
    // A second close during the animation ends here and its callback is dropped, so the manager
    // gets one close request for that wait.
    if (closeAnimationRunning) co_return;
    // Without a close action there is nothing to wait for, and the callback runs straight away.
    if (onCloseAction) {
        // The routine may run on another object than this page, which can go during the wait.
        const Ref<Menus::Menu> self(this);
        onCloseAction();
        const RoutineHandle wait = StartRoutine(WaitCloseAnimation());
        // Also ends when the page is gone, since its own wait may then never finish. self is
        // tested first, and after this point the routine uses only its parameter.
        co_await engine::Until([self, wait] { return !self || !wait.IsRunning(); });
    }
    if (onCloseAnimationEnd) onCloseAnimationEnd();
}

Routine Menu::WaitCloseAnimation() {
    closeAnimationRunning = true;
    co_await engine::Seconds(closeAnimationLength);
    closeAnimationRunning = false;
}

// Returns the opened page, or logs an error and returns null when there is no manager. The calls
// below ignore a missing manager silently.
Menus::Menu* Menu::OpenThroughManager(const MenuLinker& menuLinker) {
    if (!menuManager) {
        Debug::LogError("Menu " + GetName() + " can't open " + menuLinker.name + ": it has no MenuManager");
        return nullptr;
    }
    return menuManager->OpenMenu(menuLinker);
}

void Menu::OpenMenu(const MenuLinker& menuLinker) { OpenThroughManager(menuLinker); }

// The page to remove is identified by the linker's menu class, not by an instance.
void Menu::DestroyMenuInStack(const MenuLinker& menuLinker, bool destroyImmediately) {
    if (menuManager) menuManager->DestroyMenuInStack(menuLinker.MenuClass(), destroyImmediately);
}

void Menu::CloseALLMenus() {
    if (menuManager) menuManager->ResetStack();
}

// Without a manager the answer is false.
bool Menu::IsMenuEnabled(const MenuLinker& menuLinker) const {
    return menuManager && menuManager->IsMenuEnabled(menuLinker.MenuClass());
}

} // namespace Menus
