#pragma once
// Lets content (a button, an animation event) destroy the object it sits on.
#include "game/Prelude.h"

class DestroyMe : public engine::Component {
    NAURO_TYPE(DestroyMe, engine::Component)
public:
    static void Describe(engine::TypeBuilder<DestroyMe>& t) {
        t.Method("DestroyMePlease", &DestroyMe::DestroyMePlease);
    }
    void DestroyMePlease();
};
