#pragma once
// The base of every episode panel (story panels, prize and tutorial panels, the scanning panel). A panel ends its
// episode part by closing: the episode flow hears EventPanelClosed and starts the next part.
#include "engine/ui/RectTransform.h"
#include "game/Prelude.h"

class BasePanel : public engine::Component {
    NAURO_TYPE(BasePanel, engine::Component)
public:
    // A panel closed (or, for a few panels, its part is over while it stays visible).
    static inline engine::Event<> EventPanelClosed;

    static void Describe(engine::TypeBuilder<BasePanel>& t) { t.Method("Close", &BasePanel::Close); }

    // Deactivates the panel's object, then raises EventPanelClosed. Content controls (close, skip) bind to it.
    virtual void Close();

    // The panel's own rectangle, fetched on first use and kept; null when the object has none.
    engine::ui::RectTransform* RectTransform();

private:
    Ref<engine::ui::RectTransform> _rectTransform;
};
