/*
 * Checks which camera SystemManager ends up with once it has started: an empty mainCamera takes
 * the camera tagged MainCamera, and one set beforehand stays. The cameras have to exist before the
 * manager starts, because it looks for one at that moment.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/framework/SystemManager.h"
#include "support/EngineTest.h"

namespace {

class SystemManagerCamera : public nauro::test::EngineTest {};

TEST_F(SystemManagerCamera, AnEmptyMainCameraBecomesTheEnginesMainCameraAtCreation) {
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* system = engine::GameObject::Create("System")->AddComponent<SystemManager>();
    EXPECT_EQ(system->mainCamera.Get(), camera);
}

TEST_F(SystemManagerCamera, ACameraSetInTheSceneIsKept) {
    engine::GameObject* main = engine::GameObject::Create("Main");
    main->tag = "MainCamera";
    main->AddComponent<engine::Camera>();
    engine::GameObject* holder = engine::GameObject::Create("System");
    // The inactive holder puts off the manager's start, which leaves time to set mainCamera. On an
    // active object the field would already hold Main's camera.
    holder->SetActive(false);
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
    auto* system = holder->AddComponent<SystemManager>();
    system->mainCamera = other;
    holder->SetActive(true);
    EXPECT_EQ(system->mainCamera.Get(), other);
}

} // namespace
