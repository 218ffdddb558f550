#pragma once
// A message page with an OK button; the episodes page opens it to explain the camera permission.
#include <functional>
#include <string>

#include "game/ui/menus/Menu.h"

namespace engine::ui {
class MeshText;
}

namespace Menus {

class PopUp : public Menu {
    NAURO_TYPE(PopUp, Menu)
public:
    // The message label (rich text).
    Ref<engine::ui::MeshText> descriptionText;
    // Called by OK before the pop-up closes; may be empty.
    std::function<void()> onOkPressed;

    static void Describe(engine::TypeBuilder<PopUp>& t);

    void Initialize(const std::string& description, std::function<void()> onOkPressed);
    // Bound to the OK button.
    void OkButton();
};

} // namespace Menus
