#pragma once
// Marks the child of the HUD canvas under which the off-screen indicator arrows and the puzzles' tap hints are
// drawn.
#include "game/Prelude.h"

class TargetIndicatorsUIContainer : public engine::Component {
    NAURO_TYPE(TargetIndicatorsUIContainer, engine::Component)
public:
    // The sprite of an indicator whose target is on screen.
    std::string m_targetIconOnScreen;
    Color arrowColor{1.0f};

    static void Describe(engine::TypeBuilder<TargetIndicatorsUIContainer>& t) {
        t.Field("m_targetIconOnScreen", &TargetIndicatorsUIContainer::m_targetIconOnScreen)
            .Field("arrowColor", &TargetIndicatorsUIContainer::arrowColor);
    }
};
