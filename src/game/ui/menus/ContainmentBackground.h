/*
 * Ties the backdrop's images and animation to a single call that switches between them, and stores
 * nothing about which look is showing.
 */
#pragma once
// The gallery's background canvas: lit with the ghost's picture, or playing its empty animation.
#include "engine/anim/Animation.h"
#include "engine/ui/Image.h"
#include "game/Prelude.h"

namespace Menus {

class ContainmentBackground : public engine::Component {
    NAURO_TYPE(ContainmentBackground, engine::Component)
public:
    Ref<engine::ui::Image> backgroundWithGhostImage;
    Ref<engine::ui::Image> overLightImage;
    // May be unset, like the two images; Fill skips whatever is missing.
    Ref<engine::Animation> emptyAnimation;

    static void Describe(engine::TypeBuilder<ContainmentBackground>& t) {
        t.Field("backgroundWithGhostImage", &ContainmentBackground::backgroundWithGhostImage)
            .Field("overLightImage", &ContainmentBackground::overLightImage)
            .Field("emptyAnimation", &ContainmentBackground::emptyAnimation);
        t.Method("Fill", &ContainmentBackground::Fill);
    }

    // False restarts the animation and leaves the image colours as they are.
    void Fill(bool hasGhost);
};

} // namespace Menus
