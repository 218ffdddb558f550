/*
 * Shows a given message and, on OK, runs the stored callback, if there is one, before closing the
 * page.
 */
#include "game/ui/menus/PopUp.h"

#include "engine/ui/Text.h"

namespace Menus {

void PopUp::Describe(engine::TypeBuilder<PopUp>& t) {
    t.Field("descriptionText", &PopUp::descriptionText);
    t.Method("OkButton", &PopUp::OkButton);
}

void PopUp::Initialize(const std::string& description, std::function<void()> onOk) {
    // A missing label is only logged; the callback is still stored, so OK keeps working.
    if (descriptionText)
        descriptionText->SetText(description);
    else
        Debug::LogError("PopUp " + GetName() + " has no descriptionText for \"" + description + "\"");
    onOkPressed = std::move(onOk);
}

void PopUp::OkButton() {
    if (onOkPressed) onOkPressed();
    Close();
}

} // namespace Menus
