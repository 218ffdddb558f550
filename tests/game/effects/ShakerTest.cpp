// The noise shake of one object: new offsets only at its frequency and only while the intensity is above 0,
// bounded by the amplitudes times the intensity, and the object back exactly where it was at intensity 0.
#include <cmath>

#include "engine/math/Rotation.h"
#include "game/effects/Shaker.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector3;

class ShakerTest : public nauro::test::EngineTest {
protected:
    Shaker* Make(float frequency) {
        engine::GameObject* go = engine::GameObject::Create("Model");
        go->GetTransform().SetLocalPosition(kBase);
        go->GetTransform().SetLocalRotation(engine::Euler(10, 20, 30));
        auto* shaker = go->AddComponent<Shaker>();
        shaker->shakeFrequency = frequency;
        shaker->maxTranslationShake = 0.1f;
        shaker->maxAngularShake = 2.0f;
        return shaker;
    }
    static constexpr Vector3 kBase{1.0f, 2.0f, 3.0f};
};

TEST_F(ShakerTest, ShakesAtItsFrequencyWithinItsAmplitudesAndRestsAtZero) {
    struct Row {
        const char* what;
        float frequency, intensity;
        int frames;          // stepped at 60 Hz
        int expectedChanges; // how many times the offset changed
    };
    const Row rows[] = {
        {"at rest nothing moves", 10.0f, 0.0f, 60, 0},
        {"10 a second over one second", 10.0f, 1.0f, 60, 10},
        {"half intensity, 5 a second", 5.0f, 0.5f, 60, 5},
        {"a frequency of 0 never shakes", 0.0f, 1.0f, 60, 0},
        {"a negative frequency steps every frame", -1.0f, 1.0f, 60, 59},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Shaker* shaker = Make(row.frequency);
        shaker->intensity = row.intensity;
        engine::Transform& t = shaker->GetTransform();
        const engine::Quaternion baseRotation = t.GetLocalRotation();
        int changes = 0;
        Vector3 last = shaker->CurrentPositionOffset();
        for (int i = 0; i < row.frames; ++i) {
            StepFrames(1);
            const Vector3 offset = shaker->CurrentPositionOffset();
            if (offset != last) ++changes;
            last = offset;
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(std::abs(offset[a]), 0.1f * row.intensity + 1e-6f);
                EXPECT_LE(std::abs(shaker->CurrentAngleOffset()[a]), 2.0f * row.intensity + 1e-5f);
            }
            EXPECT_NEAR(glm::length(t.GetLocalPosition() - kBase - offset), 0.0f, 1e-5f);
        }
        EXPECT_NEAR(changes, row.expectedChanges, 1);
        shaker->intensity = 0.0f;
        StepSeconds(0.25f); // the next step takes the offset off
        EXPECT_NEAR(glm::length(t.GetLocalPosition() - kBase), 0.0f, 1e-5f);
        EXPECT_NEAR(engine::QuaternionAngle(t.GetLocalRotation(), baseRotation), 0.0f, 0.01f);
        engine::DestroyImmediate(&shaker->GetGameObject());
    }
}

TEST_F(ShakerTest, AtRestItPutsTheObjectBackWhereTheOwnerLastPlacedIt) {
    Shaker* shaker = Make(20.0f);
    shaker->intensity = 0.5f;
    engine::Transform& t = shaker->GetTransform();
    StepSeconds(0.3f);
    ASSERT_NE(shaker->CurrentPositionOffset(), Vector3(0.0f));
    // The owner moves the model between steps; only the shake's own offset is taken off.
    const Vector3 moved = t.GetLocalPosition() + Vector3(0.0f, 0.5f, 0.0f);
    t.SetLocalPosition(moved);
    const Vector3 ownerPlace = moved - shaker->CurrentPositionOffset();
    StepSeconds(0.2f);
    shaker->intensity = 0.0f;
    StepSeconds(0.1f);
    EXPECT_EQ(shaker->CurrentPositionOffset(), Vector3(0.0f));
    EXPECT_NEAR(glm::length(t.GetLocalPosition() - ownerPlace), 0.0f, 1e-5f);
}

} // namespace
