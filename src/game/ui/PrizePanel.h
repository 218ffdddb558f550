#pragma once
// A prize panel: a story panel that shows a prize. It announces each showing (the game-scene music fades out)
// and each hiding; its prize rules come with the prize panel work.
#include "game/ui/BasePanel.h"

class PrizePanel : public BasePanel {
    NAURO_TYPE(PrizePanel, BasePanel)
public:
    static inline engine::Event<> OnPanelEnable;
    static inline engine::Event<> OnPanelDisable;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
