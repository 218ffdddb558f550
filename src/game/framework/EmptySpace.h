#pragma once
// A marker that content places for spacing; it has no behaviour.
#include "game/Prelude.h"

class EmptySpace : public engine::Component {
    NAURO_TYPE(EmptySpace, engine::Component)
public:
    bool space = false;
    static void Describe(engine::TypeBuilder<EmptySpace>& t) { t.Field("space", &EmptySpace::space); }
};
