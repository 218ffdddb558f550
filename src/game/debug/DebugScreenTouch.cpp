/*
 * Moves an image to the pointer at full opacity while it is pressed, then lowers the alpha frame
 * by frame after release.
 */
#include "game/debug/DebugScreenTouch.h"

#include "engine/input/Input.h"
#include "game/saves/PlayerData.h"

void DebugScreenTouch::Awake() {
    Instance = this;
    if (!Application::isDevelopmentBuild && !Application::isEditor) engine::Destroy(&GetGameObject());
}

void DebugScreenTouch::Start() {
    engine::DontDestroyOnLoad(&GetGameObject());
    if (!PlayerData::ShowDebugTouch()) GetGameObject().SetActive(false);
}

void DebugScreenTouch::Update() {
    if (engine::Input::GetMouseButton(0)) {
        const Vector2 p = engine::Input::MousePosition();
        if (touchImage) {
            touchImage->GetTransform().SetPosition(Vector3(p.x, p.y, 0.0f));
            touchImage->SetColor(Color(1.0f));
        }
        _alpha = 1.0f;
        return;
    }
    // At 60 frames per second each step is about 0.083, so the marker fades in about 12 frames.
    _alpha -= 5.0f * Time::deltaTime;
    if (touchImage) touchImage->SetAlpha(_alpha);
}
