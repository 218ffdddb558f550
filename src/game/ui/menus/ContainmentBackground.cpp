/*
 * Switches between two looks: without a ghost the empty animation restarts from its beginning,
 * with one it stops and the images get fixed white tints, the light at half opacity.
 */
#include "game/ui/menus/ContainmentBackground.h"

namespace Menus {

void ContainmentBackground::Fill(bool hasGhost) {
    if (!hasGhost) {
        if (emptyAnimation) {
            emptyAnimation->Rewind();
            emptyAnimation->Play();
        }
        return;
    }
    if (emptyAnimation) emptyAnimation->Stop();
    if (backgroundWithGhostImage) backgroundWithGhostImage->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (overLightImage) overLightImage->SetColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
}

} // namespace Menus
