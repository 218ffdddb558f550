/*
 * Keeps an on/off flag for an LED and applies it at start and on every set or toggle by activating
 * or deactivating the LED's own game object. The variant with an effect runs that step first, then
 * reactivates the object and colours the effect's meshes, so the order of the two calls matters.
 */
#include "game/puzzles/tower/LedIndicator.h"

#include "engine/render/Renderer.h"

namespace NauroAR::Utilities {

void LedIndicator::Describe(engine::TypeBuilder<LedIndicator>& t) {
    t.Field("state", &LedIndicator::state);
    t.Method("SetState", &LedIndicator::SetState).Method("ToggleState", &LedIndicator::ToggleState);
}

void LedIndicator::State(bool value) {
    state = value;
    ApplyState();
}

void LedIndicator::SetState(bool newState) {
    state = newState;
    ApplyState();
}

void LedIndicator::ToggleState() {
    state = !state;
    ApplyState();
}

void LedIndicator::Start() { ApplyState(); }

void LedIndicator::ApplyState() { GetGameObject().SetActive(state); }

void LedIndicatorAndEffect::State(bool value) {
    LedIndicator::State(value);
    ApplyEffect();
}

void LedIndicatorAndEffect::SetState(bool newState) {
    LedIndicator::SetState(newState);
    ApplyEffect();
}

void LedIndicatorAndEffect::ToggleState() {
    LedIndicator::ToggleState();
    ApplyEffect();
}

void LedIndicatorAndEffect::Start() {
    LedIndicator::Start();
    ApplyEffect();
}

void LedIndicatorAndEffect::ApplyEffect() {
    // With state false the base call has just deactivated this object; without this line the red
    // colour would stay unseen.
    GetGameObject().SetActive(true);
    if (!effect) return;
    const Color color = state ? Color(0.0f, 1.0f, 0.0f, 1.0f) : Color(1.0f, 0.0f, 0.0f, 1.0f);
    for (engine::MeshRenderer* mesh : effect->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (engine::Material* material = mesh->GetMaterial()) material->SetColor(color);
}

} // namespace NauroAR::Utilities
