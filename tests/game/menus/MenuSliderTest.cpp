/*
 * Builds sliders in code, raises the input hub's static move, swipe and release events at them,
 * and checks where the container ends up. StartProcessing comes before the input in each of these
 * tests; drags then move the container at once, while a swipe or a release starts an eased motion
 * that needs stepped time. Later tests cover centre scaling and the pool, which clones its first
 * element and moves elements from one end to the other. Loops over cases destroy their slider at
 * once, so it cannot answer the events meant for the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/input/InputManager.h"
#include "game/ui/menus/MenuSlider.h"
#include "support/EngineTest.h"

namespace {

// A slider built in code, driven by the input hub's records as a finger would send them.
class MenuSliderTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
    }

    // A horizontal slider over elements at `elements` (local x), limits [minX, maxX] on x, 0 on y.
    MenuSlider* Make(const std::vector<float>& elements, float minX, float maxX,
                     const std::function<void(MenuSlider&)>& configure = nullptr) {
        // Kept inactive until the limits, the elements and the test's own settings are in place,
        // so that activation sees the finished configuration.
        GameObject* object = GameObject::Create("Slider");
        object->SetActive(false);
        GameObject* container = GameObject::Create("Container");
        slider = object->AddComponent<MenuSlider>();
        slider->kineticObject = &container->GetTransform();
        slider->isHorizontal = true;
        slider->minLimit = Vector2(minX, 0.0f);
        slider->maxLimit = Vector2(maxX, 0.0f);
        for (size_t i = 0; i < elements.size(); ++i) {
            GameObject* e = GameObject::Create("E" + std::to_string(i), &container->GetTransform());
            e->GetTransform().SetLocalPosition(Vector3(elements[i], 0.0f, 0.0f));
            slider->indexes.emplace_back(e);
        }
        slider->isPooled = true; // keep the elements where the test put them
        // Runs last before activation, so a test can override the defaults above, as the vertical
        // slider does with its direction and limits.
        if (configure) configure(*slider);
        object->SetActive(true);
        return slider;
    }
    float X() const { return slider->kineticObject->GetLocalPosition().x; }
    float Y() const { return slider->kineticObject->GetLocalPosition().y; }
    // Sets the position directly, without input, so it can put the container outside the limits.
    void Place(float x, float y = 0.0f) { slider->kineticObject->SetLocalPosition(Vector3(x, y, 0.0f)); }
    // Each call is one move of (dx, dy) from the same start point, so calls add up: Drag(40) twice
    // is 80 pixels of finger travel.
    static void Drag(float dx, float dy = 0.0f) {
        InputManager::EventMove.Raise(MoveData(0, Vector2(500.0f, 500.0f), Vector2(500.0f + dx, 500.0f + dy), 0.016f));
    }
    // The speed comes from distance over seconds: 500 pixels in 0.1 s is 5000 px/s.
    static void Swipe(EDIRECTION direction, Vector2 distance, float seconds) {
        InputManager::EventSwipe.Raise(
            SwipeData(direction, Vector2(500.0f), Vector2(500.0f) + distance, distance, seconds, true));
    }
    static void Release() { InputManager::EventRelease.Raise(ReleaseData(0, Vector2(500.0f), Vector2(500.0f), false)); }

    MenuSlider* slider = nullptr;
};

TEST_F(MenuSliderTest, ADragPastALimitFollowsTheFingerAtAQuarter) {
    Make({}, -300.0f, 0.0f);
    slider->StartProcessing();
    Drag(40.0f);
    EXPECT_FLOAT_EQ(X(), 40.0f);
    // The first drag starts on the limit and counts in full, 0 + 40. This one starts past it and
    // counts a quarter, 40 + 40 / 4 = 50.
    Drag(40.0f);
    EXPECT_FLOAT_EQ(X(), 50.0f);
    Drag(0.0f, 30.0f);
    EXPECT_FLOAT_EQ(Y(), 0.0f) << "a horizontal slider moves along x only";
}

TEST_F(MenuSliderTest, ExtraMaxIsAHardStop) {
    for (const float extra : {50.0f, 0.0f}) {
        Make({}, -300.0f, 0.0f, [extra](MenuSlider& s) { s.extraMax = Vector2(extra, 0.0f); });
        slider->StartProcessing();
        // Without a bound the first drag gives 100 and the other nineteen 25 each, 575 in all.
        // With extraMax at 50 the container stops 50 past the limit of 0.
        for (int i = 0; i < 20; ++i)
            Drag(100.0f);
        if (extra != 0.0f)
            EXPECT_FLOAT_EQ(X(), 50.0f);
        else
            EXPECT_GT(X(), 400.0f) << "no bound without extraMax";
        engine::DestroyImmediate(&slider->GetGameObject());
    }
}

TEST_F(MenuSliderTest, ASwipeThrowsByItsCappedSpeed) {
    struct Case {
        float pixels, seconds, duration, distance;
    };
    // 5000 px/s counts as 100: 3 s and 25 units; 50 px/s: 1.5 s and 12.5 units.
    for (const Case c : {Case{500.0f, 0.1f, 3.0f, 25.0f}, Case{25.0f, 0.5f, 1.5f, 12.5f}}) {
        SCOPED_TRACE(c.pixels / c.seconds);
        Make({}, -300.0f, 300.0f, [](MenuSlider& s) { s.isKinematic = true; });
        slider->StartProcessing();
        Swipe(EDIRECTION::RIGHT, Vector2(c.pixels, 0.0f), c.seconds);
        // The swipe ends the processing of input; the throw then runs on by itself.
        EXPECT_FALSE(slider->IsProcessing());
        // With 0.1 s left of 1.5 s, a cubic ease-out still lacks (0.1 / 1.5)^3, about 0.0003 of
        // the way, so the container is short of 12.5 but well above 90 % of it.
        StepSeconds(c.duration - 0.1f);
        EXPECT_LT(X(), c.distance);
        EXPECT_GT(X(), c.distance * 0.9f) << "an ease-out cubic is nearly there";
        StepSeconds(0.2f);
        EXPECT_FLOAT_EQ(X(), c.distance);
        EXPECT_FALSE(slider->IsMoving());
        engine::DestroyImmediate(&slider->GetGameObject());
    }
}

TEST_F(MenuSliderTest, AThrowPastALimitEndsOnItInHalfTheTime) {
    Make({}, -300.0f, 10.0f, [](MenuSlider& s) { s.isKinematic = true; });
    slider->StartProcessing();
    // This swipe would throw 25 units in 3 s. The limit is at 10, so the throw ends there instead
    // and takes 1.5 s, which the steps of 1.0 s and 0.6 s straddle.
    Swipe(EDIRECTION::RIGHT, Vector2(500.0f, 0.0f), 0.1f);
    StepSeconds(1.0f);
    EXPECT_GT(X(), 10.0f) << "the overshooting ease passes the limit on its way";
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(MenuSliderTest, AVerticalSliderIgnoresSidewaysSwipesAndTheReleaseSettlesIt) {
    Make({}, -300.0f, 0.0f, [](MenuSlider& s) {
        s.isHorizontal = false;
        s.isVertical = true;
        s.isKinematic = true;
        s.minLimit = Vector2(0.0f, -200.0f);
        s.maxLimit = Vector2(0.0f, 0.0f);
    });
    slider->StartProcessing();
    // Takes the container above its upper limit of 0, so the release has something to bring back.
    Drag(0.0f, 40.0f);
    Swipe(EDIRECTION::LEFT, Vector2(-500.0f, 0.0f), 0.1f);
    EXPECT_TRUE(slider->IsProcessing()) << "ignored";
    Release();
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(MenuSliderTest, AReleasePastTheLowerLimitReturnsInASecond) {
    Make({}, -300.0f, 0.0f);
    // Changed after activation, so the release has to use the limits as they are at that moment:
    // (-350, 80) settles at (-300, 50).
    slider->maxLimit.y = 50.0f;
    Place(-350.0f, 80.0f);
    slider->StartProcessing();
    Release();
    StepSeconds(0.5f);
    // An exponential ease-out has 2^-5, or 1/32, of its way left at half time. Of the 50 units
    // that is about 1.6, so x is near -301.6.
    EXPECT_GT(X(), -310.0f) << "an exponential ease-out is nearly there at half time";
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(X(), -300.0f);
    EXPECT_FLOAT_EQ(Y(), 50.0f) << "its y clamped too";
}

TEST_F(MenuSliderTest, AnIndexedReleaseSettlesOnTheNearestElement) {
    struct Case {
        std::vector<float> elements;
        float at, settles;
    };
    // An element's distance is its local x plus the container's. At -110 the elements stand at
    // -110, 90 and 290, so the one at 200 is nearest and the container settles at -200; at -90
    // they stand at -90, 110 and 310, and the first one wins.
    const Case cases[] = {
        {{0.0f, 200.0f, 400.0f}, -390.0f, -400.0f},
        {{0.0f, 200.0f, 400.0f}, -90.0f, 0.0f},
        {{0.0f, 200.0f, 400.0f}, -110.0f, -200.0f},
        // No element is nearer than the container itself: it stays, it is not mirrored to +10.
        {{200.0f, 400.0f}, -10.0f, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Make(c.elements, -400.0f, 0.0f, [](MenuSlider& s) { s.isIndexed = true; });
        Place(c.at);
        slider->StartProcessing();
        Release();
        StepSeconds(1.1f);
        EXPECT_FLOAT_EQ(X(), c.settles);
        engine::DestroyImmediate(&slider->GetGameObject());
    }
}

TEST_F(MenuSliderTest, ElementsScaleByTheirDistanceFromTheCentre) {
    Make({0.0f, 0.75f, 2.0f}, -300.0f, 0.0f, [](MenuSlider& s) { s.animateCenter = true; });
    slider->ForceUpdate();
    StepFrames(1);
    EXPECT_FLOAT_EQ(slider->indexes[0]->GetTransform().GetLocalScale().x, 1.05f);
    // 0.95 is halfway between the largest scale, 1.05 at the centre, and the 0.85 of the far
    // element.
    EXPECT_FLOAT_EQ(slider->indexes[1]->GetTransform().GetLocalScale().x, 0.95f);
    EXPECT_FLOAT_EQ(slider->indexes[2]->GetTransform().GetLocalScale().x, 0.85f);
}

TEST_F(MenuSliderTest, APoolRecyclesItsFirstElementBehindTheLast) {
    Make({0.0f}, -300.0f, 0.0f, [](MenuSlider& s) {
        s.elemSpacing = 200.0f;
        s.poolElemsCount = 20;
        s.maxVisiblePoolElements = 5;
    });
    // Five of the twenty items are made, at 0, 200, 400, 600 and 800. The lower limit covers the
    // whole pool all the same: 19 gaps of 200 give -3800.
    slider->GeneratePoolItems(5, 0);
    ASSERT_EQ(slider->indexes.size(), 5u);
    EXPECT_FLOAT_EQ(slider->indexes[4]->GetTransform().GetLocalPosition().x, 800.0f);
    EXPECT_FLOAT_EQ(slider->minLimit.x, -3800.0f);
    // Remembered now, because recycling reorders the list and entry 0 will then be another
    // element.
    GameObject* first = slider->indexes[0].Get();
    std::vector<GameObject*> right;
    slider->EventNewPoolElemRight.Add([&right](GameObject* e) { right.push_back(e); });
    slider->StartProcessing();
    Drag(-400.0f);
    StepFrames(1);
    EXPECT_TRUE(right.empty()) << "400 to the left is not yet past";
    // The first element stands at -400 and goes to -402, so the move needs it strictly past 400.
    // It lands one spacing behind the last, at 800 + 200 = 1000.
    Drag(-2.0f);
    StepFrames(1);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0], first);
    EXPECT_FLOAT_EQ(first->GetTransform().GetLocalPosition().x, 1000.0f);
    EXPECT_EQ(slider->indexes.back().Get(), first);
}

TEST_F(MenuSliderTest, APoolCopiesItsFirstElementWithItsLook) {
    Make({0.0f}, -300.0f, 0.0f, [](MenuSlider& s) {
        s.elemSpacing = 100.0f;
        s.poolElemsCount = 10;
        GameObject* first = s.indexes[0].Get();
        // Set before the pool is generated, since the clones copy the first element as it is at
        // that time.
        first->layer = 5;
        auto* label = GameObject::Create("Label", &first->GetTransform())->AddComponent<engine::ui::MeshText>();
        label->SetText("Item");
        label->fontSize = 50.0f;
    });
    slider->GeneratePoolItems(3, 0);
    ASSERT_EQ(slider->indexes.size(), 3u);
    GameObject* copy = slider->indexes[2].Get();
    EXPECT_EQ(copy->name, "E0(Clone)");
    EXPECT_EQ(copy->layer, 5);
    EXPECT_EQ(copy->GetTransform().GetParent(), slider->indexes[0]->GetTransform().GetParent());
    EXPECT_FLOAT_EQ(copy->GetTransform().GetLocalPosition().x, 200.0f);
    auto* label = copy->GetComponentInChildren<engine::ui::MeshText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Item");
    EXPECT_EQ(label->fontSize, 50.0f);
}

TEST_F(MenuSliderTest, PoolSetUpFaultsAreReported) {
    Make({0.0f}, -300.0f, 0.0f, [](MenuSlider& s) {
        s.elemSpacing = 100.0f;
        s.poolElemsCount = 3;
    });
    // Six are asked for but the pool holds three, so the count is cut to 3 with a warning and the
    // items are still made.
    slider->GeneratePoolItems(6, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Pool items count is 3 max"));
    EXPECT_EQ(slider->indexes.size(), 3u);
    // Make marks the slider as pooled, and aligning refuses that with an error.
    slider->AlignSliderItems();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Is pooled or no indexes detected"));
    // With no element left there is nothing to clone, which is an error rather than a shorter
    // list.
    slider->indexes.clear();
    slider->GeneratePoolItems(2, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Poolable items need at least one element to be cloned"));
}

} // namespace
