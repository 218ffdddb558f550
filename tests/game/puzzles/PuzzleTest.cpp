/*
 * Checks the base puzzle without a content template: when it opens, what solving raises, how the
 * info button and the tutorial's end are handled, and how turning to the player carries the sun
 * light along. The first fixture records the puzzle's static events as strings in one list, so
 * each test can compare their exact order. The puzzle is created inactive, and a test's SetActive
 * call begins its listening and its wait for the player to step back. The last test builds its own
 * scene, because it needs a game state with a light.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "game/episodes/EpisodeManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/MessageSystem.h"
#include "game/player/Player.h"
#include "game/puzzles/Puzzle.h"
#include "game/ui/CanvasManager.h"
#include "support/EngineTest.h"

namespace {

class PuzzleTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        player = GameObject::Create("Player")->AddComponent<Player>();
        tutorial = std::make_unique<EpisodeStructure>();
        tutorial->name = "Tutorial Cards";
        tutorial->episodeIndex = 2;
        GameObject* go = GameObject::Create("Puzzle");
        // Inactive before the component is added, so that its enable step runs only when a test
        // activates it, with the tutorial already assigned.
        go->SetActive(false);
        puzzle = go->AddComponent<Puzzle>();
        puzzle->subepisodeTutorial = tutorial.get();
        Record(Puzzle::EventPuzzleDisabled, "disabled");
        Record(Puzzle::EventPuzzleSolved, "solved");
        Record(Puzzle::EventPuzzleOpened, "opened");
        Record(Puzzle::EventPuzzleTutorialClosed, "tutorialClosed");
        // This event carries an int and does not fit the token list's pointer type, so it is
        // stored with null and TearDown clears the whole event instead.
        tokens.push_back({nullptr, Puzzle::EventPuzzleComplete.Add(
                                       [this](int n) { events.push_back("complete " + std::to_string(n)); })});
    }
    void TearDown() override {
        for (auto& [e, t] : tokens)
            if (e) e->Remove(t);
        Puzzle::EventPuzzleComplete.Clear();
        EngineTest::TearDown();
    }
    void Record(engine::Event<>& e, std::string what) {
        // The label is captured by value because the handler outlives this call.
        tokens.push_back({&e, e.Add([this, what] { events.push_back(what); })});
    }
    void PlacePlayer(float x, float y, float z) { player->GetTransform().SetPosition(Vector3(x, y, z)); }

    Player* player = nullptr;
    Puzzle* puzzle = nullptr;
    std::unique_ptr<EpisodeStructure> tutorial;
    std::vector<std::string> events;
    std::vector<std::pair<engine::Event<>*, engine::EventToken>> tokens;
};

TEST_F(PuzzleTest, OpensOnlyPastTheStepBackDistanceIgnoringHeightAndOncePerEnable) {
    PlacePlayer(0.0f, 0.0f, 0.0f);
    puzzle->GetGameObject().SetActive(true);
    // The straight-line distance is about 5.1 m, so the puzzle would open here if height counted.
    // At exactly 1 m it must stay closed.
    PlacePlayer(1.0f, 5.0f, 0.0f); // exactly 1 m away horizontally, far above
    StepFrames(5);
    EXPECT_TRUE(events.empty());
    PlacePlayer(0.0f, 0.0f, 1.01f);
    StepFrames(2);
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    // Facing away from the player, upright.
    EXPECT_NEAR(puzzle->GetTransform().GetForward().z, -1.0f, 1e-4f);
    StepFrames(5);
    EXPECT_EQ(events.size(), 1u);

    puzzle->GetGameObject().SetActive(false);
    puzzle->GetGameObject().SetActive(true); // the wait starts again
    StepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "disabled", "opened"}));
}

TEST_F(PuzzleTest, SolvingDisablesThenRaisesSolvedThenComplete) {
    puzzle->GetGameObject().SetActive(true);
    ASSERT_TRUE(engine::CallMethod(*puzzle, "PuzzleSolved"));
    // Disabled comes first, so listeners to solved and complete find the puzzle already switched
    // off.
    EXPECT_EQ(events, (std::vector<std::string>{"disabled", "solved", "complete 3"}));
    EXPECT_FALSE(puzzle->GetGameObject().IsActiveSelf());
}

TEST_F(PuzzleTest, TheInfoButtonStartsTheTutorialWhichIsRecognisedByName) {
    EpisodeStructure* started = nullptr;
    const auto token = Puzzle::EventStartedSubepisode.Add([&](EpisodeStructure* s) { started = s; });
    puzzle->GetGameObject().SetActive(true);
    CanvasManager::EventInfoButtonPressed.Raise();
    // The handler refers to a local variable and must be removed before the test returns.
    Puzzle::EventStartedSubepisode.Remove(token);
    EXPECT_EQ(started, tutorial.get());

    // A different object with the tutorial's name, which shows that the comparison is by name and
    // not by address.
    EpisodeStructure sameName;
    sameName.name = "Tutorial Cards";
    EpisodeStructure other;
    other.name = "Prize";
    EpisodeManager::EventSubEpisodeEnded.Raise(&other);
    EXPECT_TRUE(events.empty());
    EpisodeManager::EventSubEpisodeEnded.Raise(&sameName);
    EXPECT_EQ(events, std::vector<std::string>{"tutorialClosed"});
    EXPECT_TRUE(log.Contains("Closed SubEpisode:Prize"));

    puzzle->GetGameObject().SetActive(false); // no longer listening
    CanvasManager::EventInfoButtonPressed.Raise();
    EpisodeManager::EventSubEpisodeEnded.Raise(&sameName);
    // The two entries are the earlier tutorialClosed and the disabled raised by the deactivation;
    // the last two raises add nothing.
    EXPECT_EQ(events.size(), 2u);
}

} // namespace

namespace {

class PuzzleLight : public nauro::test::EngineTest {};

TEST_F(PuzzleLight, FacingThePlayerTurnsTheGameStatesSunLightWithThePuzzle) {
    // Another directional light comes first in the scene: the game state's own is the one to turn.
    auto* other = GameObject::Create("Fill")->AddComponent<engine::Light>();
    other->type = engine::LightType::Directional;
    auto* sun = GameObject::Create("Sun")->AddComponent<engine::Light>();
    sun->type = engine::LightType::Directional;
    sun->GetTransform().SetLocalEulerAngles(Vector3(50, 10, 0));
    GameObject* gameObject = GameObject::Create("Game");
    // Kept inactive until the light is assigned, so the manager already has it when it becomes
    // active.
    gameObject->SetActive(false);
    gameObject->AddComponent<GameManager>()->directionalLight = sun;
    gameObject->SetActive(true);
    GameObject::Create("Player")->AddComponent<Player>()->GetTransform().SetPosition(Vector3(0, 0, -3));

    GameObject* go = GameObject::Create("Puzzle");
    go->SetActive(false);
    auto* puzzle = go->AddComponent<Puzzle>();
    go->SetActive(true);
    puzzle->RotateToFacePlayer();

    const float turned = puzzle->GetTransform().GetLocalEulerAngles().y;
    const Vector3 light = sun->GetTransform().GetLocalEulerAngles();
    EXPECT_NEAR(light.x, 50.0f, 1e-3f);
    // The light's yaw must be its starting 10 plus the puzzle's turn, modulo a full circle. Adding
    // 720 keeps the argument positive, since fmod keeps the sign of its dividend: a light at 5
    // with a turn of 355 gives 5 - 10 - 355 + 720 = 360, which reduces to 0.
    EXPECT_NEAR(std::fmod(light.y - 10.0f - turned + 720.0f, 360.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(other->GetTransform().GetLocalEulerAngles().y, 0.0f, 1e-3f);
}

} // namespace
