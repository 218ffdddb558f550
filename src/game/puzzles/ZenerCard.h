#pragma once
// One card of the card puzzle: its symbol (or the monster face). The detector meter asks the card under its probe
// whether it is the monster; the card's flips, taps and effects come with the card puzzle.
#include "game/Prelude.h"

class ZenerCard : public engine::Component {
    NAURO_TYPE(ZenerCard, engine::Component)
public:
    enum class E_CARD_TYPE { SQUARE = 0, STAR = 1, PLUS = 2, CIRCLE = 3, WAVE = 4, MONSTER = 5 };

    E_CARD_TYPE cardType = E_CARD_TYPE::SQUARE;

    static void Describe(engine::TypeBuilder<ZenerCard>& t) { t.Field("cardType", &ZenerCard::cardType); }

    bool IsMonster() const { return cardType == E_CARD_TYPE::MONSTER; }
};
