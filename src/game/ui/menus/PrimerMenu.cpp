/*
 * Runs a short routine on the first accept press: it requests the camera permission if it is not
 * yet granted, waits, and closes the page.
 */
#include "game/ui/menus/PrimerMenu.h"

#include "device/android/Android.h"
#include "game/ui/menus/MenuErrors.h"

namespace Menus {

void PrimerMenu::Describe(engine::TypeBuilder<PrimerMenu>& t) { t.Method("AcceptButton", &PrimerMenu::AcceptButton); }

void PrimerMenu::AcceptButton() {
    if (_asked) return;
    _asked = true;
    StartRoutine(AskPermissions());
}

Routine PrimerMenu::AskPermissions() {
    if (!device::Android::HasUserAuthorizedPermission(device::Android::CameraPermission))
        device::Android::RequestUserPermission(device::Android::CameraPermission);
    // The wait is a fixed time and does not depend on the player's answer.
    co_await Seconds(0.2f);
    try {
        Close();
    } catch (const std::exception& e) {
        LogMenuError(e);
    }
}

} // namespace Menus
