#pragma once
// Settings shared by a UI subtree: its alpha, whether its controls take input and whether its graphics
// catch pointer rays. Groups nest; one that ignores parent groups stops the inheritance.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
    NAURO_TYPE(CanvasGroup, Component)
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void Describe(TypeBuilder<CanvasGroup>& t);

    float GetAlpha() const { return _alpha; }
    void SetAlpha(float alpha); // clamped to [0, 1]

    // Walks the groups above `object` (its own included) as the UI toolkit does; disabled groups count for
    // nothing.
    static bool AllowsRaycasts(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    // The product of the group alphas over `object`.
    static float CombinedAlpha(const GameObject& object);

protected:
    void Awake() override;

private:
    float _alpha = 1.0f;
};

} // namespace engine::ui
