// The statue puzzle from its content template: the viewpoint test, the pieces and symbols that answer only to
// goggle vision, the rise of the pieces in order, the placing with its bad-tap reaction, and the animator's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PuzzleTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tween.h"
#include "game/framework/MessageSystem.h"
#include "game/player/LumoGoggles.h"
#include "game/puzzles/Puzzle.h"
#include "game/puzzles/statue/StatuePiece.h"
#include "game/puzzles/statue/StatuePuzzle.h"
#include "game/puzzles/statue/StatuePuzzleIntroAnimation.h"
#include "game/ui/BasePanel.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector3;
using Intro = StatuePuzzleIntroAnimation;

class StatuePuzzleTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        Random::InitState(23);
        stage = nauro::test::MakePuzzleStage();
        goggles = GameObject::Create("Goggles")->AddComponent<LumoGoggles>();
        subs.Add(Puzzle::EventPuzzleSolved, [this] { events.push_back("solved"); });
        subs.Add(Puzzle::EventStartedSubepisode,
                 [this](EpisodeStructure* s) { events.push_back("subepisode " + (s ? s->name : std::string())); });
        subs.Add(StatuePuzzle::EventPuzzleUnlocked, [this] { events.push_back("unlocked"); });
        subs.Add(StatuePuzzle::EventPuzzleOpeningComplete, [this] { events.push_back("openingComplete"); });
        subs.Add(Intro::EventIntroAnimationComplete, [this] { events.push_back("introComplete"); });
        subs.Add(Intro::EventAllPiecesInPlace, [this] { events.push_back("allInPlace"); });
        subs.Add(BasePanel::EventPanelClosed, [this] { events.push_back("panelClosed"); });
    }
    void TearDown() override {
        subs.Clear();
        EngineTest::TearDown();
    }

    StatuePuzzle* MakePuzzle() {
        const auto* tmpl = Resources::Load<Template>("Templates/Puzzles/StatuePuzzle");
        EXPECT_NE(tmpl, nullptr);
        GameObject* go = engine::Instantiate(*tmpl, Vector3(0.0f, -1.4f, 0.0f), engine::QuaternionIdentity);
        return go ? go->GetComponent<StatuePuzzle>() : nullptr;
    }
    Intro* IntroOf(StatuePuzzle* p) const { return p->IntroAnimation(); }
    Transform& Viewpoint(StatuePuzzle* p) const { return *p->playerLookFromWinTriggerTransformRef; }
    void PosePlayer(const Vector3& position, const Quaternion& rotation) {
        stage.player->GetTransform().SetPosition(position);
        stage.player->GetTransform().SetRotation(rotation);
    }
    // Log lines whose text starts with `text`.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const engine::LogEntry& e : log.Entries())
            n += e.message.rfind(text, 0) == 0 ? 1 : 0;
        return n;
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    bool Has(const std::string& e) const { return Count(e) > 0; }
    bool StepUntilEvent(const std::string& e, float seconds) {
        return StepUntil([&] { return Has(e); }, seconds);
    }
    // Activates the puzzle and steps the player straight back so it opens (and turns to face them).
    StatuePuzzle* MakeOpened() {
        StatuePuzzle* p = MakePuzzle();
        p->GetGameObject().SetActive(true);
        StepFrames(2);
        PosePlayer(Vector3(0.0f, 0.0f, -2.0f), engine::QuaternionIdentity);
        StepFrames(3);
        return p;
    }
    // Activates the puzzle, steps the player back so it opens, and plays the rise to its end.
    StatuePuzzle* OpenAndRise() {
        StatuePuzzle* p = MakePuzzle();
        p->GetGameObject().SetActive(true);
        StepFrames(2);
        PosePlayer(Vector3(0.0f, 0.0f, -2.0f), engine::QuaternionIdentity);
        EXPECT_TRUE(StepUntilEvent("introComplete", 40.0f));
        return p;
    }
    StatuePiece* Piece(StatuePuzzle* p, const char* name) const {
        // Good pieces move under their slots during the rise.
        for (StatuePiece* piece : p->GetGameObject().GetComponentsInChildren<StatuePiece>(true))
            if (piece->GetGameObject().name == name) return piece;
        ADD_FAILURE() << "no piece " << name;
        return nullptr;
    }
    void VisionOn() { goggles->EnableLumoGogglesVision(); }
    void VisionOff() { goggles->DisableLumoGogglesVision(); }

    nauro::test::PuzzleStage stage;
    LumoGoggles* goggles = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> events;
};

// ---- the viewpoint ----

TEST(StatueViewpointValue, DistanceAndHeadingEachWeighOneHalf) {
    struct Row {
        float d, a, dT, aT, value;
    };
    const Row rows[] = {
        {0.0f, 0.0f, 0.1f, 5.0f, 1.0f},    // on the spot
        {0.1f, 5.0f, 0.1f, 5.0f, 1.0f},    // exactly at both thresholds
        {0.55f, 3.0f, 0.1f, 5.0f, 0.75f},  // half way out in distance
        {0.05f, 92.5f, 0.1f, 5.0f, 0.75f}, // half way round in heading
        {1.0f, 180.0f, 0.1f, 5.0f, 0.0f},  // far and turned away
        {3.0f, 0.0f, 0.1f, 5.0f, 0.5f},    // far, heading right: only the heading half counts
        {0.5f, 0.0f, 1.0f, 5.0f, 1.0f},    // a distance threshold at 1 m: inside it counts nothing
        {1.5f, 0.0f, 1.2f, 5.0f, 0.5f},    // past a threshold beyond 1 m: the distance half in full, no sign flip
        {0.0f, 10.0f, 0.1f, 180.0f, 1.0f}, // a heading threshold of 180 degrees: every heading inside it
    };
    for (const Row& r : rows)
        EXPECT_NEAR(StatuePuzzle::WinTriggerValueFor(r.d, r.a, r.dT, r.aT), r.value, 1e-4f)
            << "d " << r.d << " a " << r.a << " dT " << r.dT << " aT " << r.aT;
}

TEST_F(StatuePuzzleTest, TheStatueCountsAsSeenOnlyFromTheViewpointWithinBothThresholds) {
    struct Row {
        const char* name;
        Vector3 offset;  // in the viewpoint's own axes (metres)
        float yawOffset; // degrees
        bool unlocks;
        float value;
    };
    const Row rows[] = {
        {"aligned", Vector3(0.0f), 0.0f, true, 1.0f},
        {"nearly aligned", Vector3(0.06f, 0.0f, 0.06f), 4.0f, true, 1.0f},
        {"at the thresholds", Vector3(0.0999f, 0.0f, 0.0f), 4.999f, true, 1.0f},
        {"a hair too far aside", Vector3(0.12f, 0.0f, 0.0f), 0.0f, false, 1.0f - 0.5f * 0.02f / 0.9f},
        {"turned a little too much", Vector3(0.0f), 6.0f, false, 1.0f - 0.5f * 1.0f / 175.0f},
        {"behind, facing back", Vector3(0.0f), 180.0f, false, 0.5f},
        {"too close to the statue", Vector3(0.0f, 0.0f, 0.4f), 0.0f, false, 1.0f - 0.5f * 0.3f / 0.9f},
        {"too far back", Vector3(0.0f, 0.0f, -2.0f), 0.0f, false, 0.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        events.clear();
        StatuePuzzle* p = MakeOpened();
        Intro::EventAllPiecesInPlace.Raise();
        // The bad pieces fade (about 1 s), the goggles come off and away (2 s), then the check runs.
        const Transform& vp = Viewpoint(p);
        const Quaternion look = vp.GetRotation() * engine::Euler(0.0f, r.yawOffset, 0.0f);
        PosePlayer(vp.GetPosition() + vp.GetRotation() * r.offset, look);
        StepSeconds(3.5f);
        EXPECT_EQ(Has("unlocked"), r.unlocks);
        EXPECT_EQ(p->PuzzleIsUnlocked(), r.unlocks);
        EXPECT_NEAR(p->WinTriggerValue(), r.value, 2e-3f);
        engine::DestroyImmediate(&p->GetGameObject());
    }
}

TEST_F(StatuePuzzleTest, TheViewpointLooksAtTheStatuesHead) {
    StatuePuzzle* p = MakePuzzle();
    const Transform& vp = Viewpoint(p);
    const Vector3 toHead = Piece(p, "Head")->GetTransform().GetPosition() - vp.GetPosition();
    EXPECT_LT(engine::Angle(vp.GetForward(), toHead), 0.5f);
}

TEST_F(StatuePuzzleTest, UnlockingRaisesItsEventOnceAndTheCheckEnds) {
    StatuePuzzle* p = MakeOpened();
    Intro::EventAllPiecesInPlace.Raise();
    Intro::EventAllPiecesInPlace.Raise(); // heard once
    PosePlayer(Viewpoint(p).GetPosition(), Viewpoint(p).GetRotation());
    StepSeconds(3.5f);
    StepSeconds(1.0f);
    EXPECT_EQ(Count("unlocked"), 1);
    EXPECT_EQ(Logged("Started CheckIfPlayerOnRightPuzzlePerspectiveRoutine!"), 1);
    EXPECT_EQ(Logged("Puzzle Unlocked! Ended CheckIfPlayerOnRightPuzzlePerspectiveRoutine!"), 1);
    EXPECT_TRUE(p->GetComponent<engine::Animator>()->GetBool(StatuePuzzle::_ANIM_IS_UNLOCKED_PARAM));
}

TEST_F(StatuePuzzleTest, VisionOnBeforeThePiecesAreHomeStartsACheckThatEndsAtOnce) {
    StatuePuzzle* p = MakeOpened();
    PosePlayer(Viewpoint(p).GetPosition(), Viewpoint(p).GetRotation());
    VisionOn();
    StepFrames(3);
    EXPECT_EQ(Logged("Puzzle Unlocked! Ended CheckIfPlayerOnRightPuzzlePerspectiveRoutine!"), 1);
    EXPECT_FALSE(p->PuzzleIsUnlocked());
    VisionOff();
}

// ---- the opening and the rise ----

TEST_F(StatuePuzzleTest, TheOpeningShowsHolesThenTheModelAndRisesThePiecesInOrder) {
    StatuePuzzle* p = MakePuzzle();
    p->GetGameObject().SetActive(true);
    StepFrames(2);
    EXPECT_FALSE(p->groundHolesParent->IsActiveSelf());
    EXPECT_FALSE(p->modelContainer->IsActiveSelf());
    PosePlayer(Vector3(0.0f, 0.0f, -2.0f), engine::QuaternionIdentity);
    StepFrames(3);
    EXPECT_TRUE(p->groundHolesParent->IsActiveSelf());
    EXPECT_FALSE(p->modelContainer->IsActiveSelf());
    StepSeconds(6.0f);
    ASSERT_TRUE(p->modelContainer->IsActiveSelf());
    // The head rises first, from hole 0; the others wait hidden for their turn.
    Intro* intro = IntroOf(p);
    StatuePiece* head = Piece(p, "Head");
    EXPECT_TRUE(head->GetGameObject().IsActiveSelf());
    int risen = 0;
    for (const auto& piece : intro->_allPieces)
        risen += piece->GetGameObject().IsActiveSelf() ? 1 : 0;
    EXPECT_EQ(risen, 1);
    ASSERT_TRUE(StepUntilEvent("introComplete", 30.0f));
    EXPECT_EQ(Logged("Pieces Intro Animation complete!"), 1);
    EXPECT_TRUE(Has("openingComplete"));
    // Good pieces wait in the slots, bad ones are back in the statue.
    for (const auto& good : intro->GoodPieces())
        EXPECT_TRUE(good->GetTransform().GetParent()->GetParent() == p->GetTransform().Find("Slots"));
    EXPECT_EQ(intro->GoodPieces().size(), 4u);
    EXPECT_EQ(intro->BadPieces().size(), 2u);
    EXPECT_FALSE(Has("subepisode Call Statue"));
    StepSeconds(2.1f);
    EXPECT_EQ(Count("subepisode Call Statue"), 1);
}

TEST_F(StatuePuzzleTest, TheRiseWaitsShrinkWithEachPieceAndTheFinalWaitFollows) {
    // A hand-made statue: the head and twelve others, no slots, one hole reused by all.
    GameObject* root = GameObject::Create("Statue");
    Intro* intro = root->AddComponent<Intro>();
    GameObject* hole = GameObject::Create("Hole", &root->GetTransform());
    intro->_holes = {&hole->GetTransform()};
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 13; ++i) {
        GameObject* piece = GameObject::Create("Piece" + std::to_string(i), &root->GetTransform());
        piece->AddComponent<StatuePiece>();
        intro->_allPieces.emplace_back(&piece->GetTransform());
        pieces.push_back(piece);
    }
    intro->_headPiece = pieces[0];
    intro->_headPieceRiseDuration = 0.5f;
    intro->PlayPiecesIntroAnimation();
    // Each rise is announced by its piece becoming active; the waits between them are as authored.
    std::vector<float> riseTimes;
    const float start = Time::time;
    std::vector<bool> seen(pieces.size(), false);
    StepUntil(
        [&] {
            for (size_t i = 0; i < pieces.size(); ++i)
                if (!seen[i] && pieces[i]->IsActiveSelf()) {
                    seen[i] = true;
                    riseTimes.push_back(Time::time - start);
                }
            return Has("introComplete");
        },
        40.0f);
    ASSERT_EQ(riseTimes.size(), 13u);
    const float expectedWaits[] = {1.5f,   2.3f,  2.135f, 1.97f, 1.805f, 1.64f,
                                   1.475f, 1.31f, 1.145f, 0.98f, 0.815f, 0.65f};
    for (size_t i = 0; i + 1 < riseTimes.size(); ++i)
        EXPECT_NEAR(riseTimes[i + 1] - riseTimes[i], expectedWaits[i], 0.04f) << "after rise " << i;
    EXPECT_EQ(Logged("Not enough semi-circle positions for Good Pieces!"), 0); // none is good
}

TEST_F(StatuePuzzleTest, MoreGoodPiecesThanSlotsLogsAndLandsAtTheParentsOrigin) {
    GameObject* root = GameObject::Create("Statue");
    Intro* intro = root->AddComponent<Intro>();
    GameObject* hole = GameObject::Create("Hole", &root->GetTransform());
    intro->_holes = {&hole->GetTransform()};
    GameObject* piece = GameObject::Create("Lonely", &root->GetTransform());
    piece->tag = "GoodStatuePiece";
    piece->AddComponent<StatuePiece>();
    piece->GetTransform().SetLocalPosition(Vector3(0.3f, 1.0f, 0.0f));
    intro->_allPieces = {&piece->GetTransform()};
    intro->_headPiece = piece;
    intro->PlayPiecesIntroAnimation();
    ASSERT_TRUE(StepUntilEvent("introComplete", 20.0f));
    StepSeconds(3.0f); // the head's landing takes three times the flight
    EXPECT_EQ(Logged("Not enough semi-circle positions for Good Pieces!"), 1);
    EXPECT_LT(glm::length(piece->GetTransform().GetLocalPosition()), 1e-3f);
}

// ---- pieces, symbols and vision ----

TEST_F(StatuePuzzleTest, PiecesAndSymbolsAnswerOnlyWhileTheVisionIsOn) {
    StatuePuzzle* p = OpenAndRise();
    StatuePiece* torso = Piece(p, "Torso");
    GameObject* symbol = &p->GetTransform().Find("Symbols/StandHere")->GetGameObject();
    EXPECT_FALSE(symbol->IsActiveSelf());
    torso->ForceSelectPiece();
    EXPECT_FALSE(torso->MovedToFinalPlace());
    EXPECT_EQ(Logged("Tapped a statue piece."), 0);

    VisionOn();
    EXPECT_TRUE(symbol->IsActiveSelf());
    for (const auto& holo : IntroOf(p)->HolographicPieces())
        EXPECT_TRUE(holo->IsActiveSelf());
    EXPECT_FLOAT_EQ(torso->GetComponent<engine::Renderer>()->GetSharedMaterial()->GetFloat(StatuePiece::LUMO_MOD),
                    1.0f);
    torso->ForceSelectPiece();
    EXPECT_TRUE(log.Contains("Tapped a statue piece.\nIsCorrect {True}\nMovedToPlace {False}"));
    EXPECT_TRUE(torso->MovedToFinalPlace());
    EXPECT_TRUE(torso->Tweening());
    // A second tap on the flying piece is refused.
    log.Clear();
    torso->ForceSelectPiece();
    EXPECT_FALSE(log.Contains("Tapped a statue piece."));
    StepSeconds(1.1f);
    EXPECT_FALSE(torso->Tweening());
    EXPECT_FALSE(torso->LinkedHologram()->IsActiveSelf());
    const Vector3 home = torso->LinkedHologram()->GetTransform().GetPosition();
    EXPECT_LT(glm::length(torso->GetTransform().GetPosition() - home), 1e-3f);

    VisionOff();
    EXPECT_FALSE(symbol->IsActiveSelf());
    EXPECT_FLOAT_EQ(torso->GetComponent<engine::Renderer>()->GetSharedMaterial()->GetFloat(StatuePiece::LUMO_MOD),
                    0.0f);
    StatuePiece* arm = Piece(p, "ArmLeft");
    arm->ForceSelectPiece();
    EXPECT_FALSE(arm->MovedToFinalPlace());
}

TEST_F(StatuePuzzleTest, ABadTapSendsPlacedPiecesBackLocksTapsAndTurnsTheStatueOnce) {
    StatuePuzzle* p = OpenAndRise();
    Intro* intro = IntroOf(p);
    VisionOn();
    StatuePiece* torso = Piece(p, "Torso");
    StatuePiece* arm = Piece(p, "ArmLeft");
    StatuePiece* jaw = Piece(p, "DecoyJaw");
    const Vector3 slotOfTorso = torso->GetTransform().GetParent()->GetPosition();
    const Vector3 jawScale = jaw->GetTransform().GetLocalScale();
    torso->ForceSelectPiece();
    StepSeconds(1.1f); // home
    arm->ForceSelectPiece();
    StepFrames(5); // flying home
    jaw->ForceSelectPiece();
    EXPECT_TRUE(intro->BadPieceInteractionLock());
    EXPECT_TRUE(torso->Tweening()); // on its way back
    EXPECT_TRUE(torso->LinkedHologram()->IsActiveSelf());
    // During the lock every tap is refused, bad ones included (no second turn, no event).
    StepFrames(6);
    log.Clear();
    jaw->ForceSelectPiece();
    Piece(p, "ArmRight")->ForceSelectPiece();
    EXPECT_FALSE(log.Contains("Tapped a statue piece."));
    StepSeconds(1.5f);
    EXPECT_FALSE(intro->BadPieceInteractionLock());
    EXPECT_FALSE(torso->MovedToFinalPlace());
    // Put at its slot's earlier place halfway through the statue's turn, it turned on with the slot: near the
    // slot, not in it, as the game has it.
    EXPECT_LT(glm::length(torso->GetTransform().GetPosition() - slotOfTorso), 0.3f);
    EXPECT_TRUE(arm->MovedToFinalPlace()); // was in flight: stays home
    EXPECT_NEAR(intro->GetTransform().GetLocalEulerAngles().y, 0.0f, 0.5f);
    // The bad piece never became placed and its punch left its scale as it was.
    EXPECT_FALSE(jaw->MovedToFinalPlace());
    EXPECT_LT(glm::length(jaw->GetTransform().GetLocalScale() - jawScale), 1e-4f);
    jaw->ForceSelectPiece(); // tappable again once the lock is over
    EXPECT_TRUE(intro->BadPieceInteractionLock());
    VisionOff();
}

TEST_F(StatuePuzzleTest, PunchesOverlappingOnOnePieceLeaveItsScaleAsItWas) {
    StatuePuzzle* p = OpenAndRise();
    Intro* intro = IntroOf(p);
    intro->_interactabilityDurationAfterBadPieceTapped = 0.2f; // shorter than a punch
    VisionOn();
    StatuePiece* jaw = Piece(p, "DecoyJaw");
    const Vector3 scale = jaw->GetTransform().GetLocalScale();
    for (int i = 0; i < 4; ++i) {
        jaw->ForceSelectPiece();
        StepSeconds(0.25f);
    }
    StepSeconds(1.0f);
    EXPECT_LT(glm::length(jaw->GetTransform().GetLocalScale() - scale), 1e-4f);
    VisionOff();
}

TEST_F(StatuePuzzleTest, AllGoodPiecesHomeStartTheStageAndBadTapsAreRefusedFromThen) {
    StatuePuzzle* p = OpenAndRise();
    Intro* intro = IntroOf(p);
    VisionOn();
    for (const auto& good : intro->GoodPieces())
        good->ForceSelectPiece();
    ASSERT_TRUE(StepUntilEvent("allInPlace", 3.0f));
    EXPECT_TRUE(log.Contains("Perspective stage reached!"));
    EXPECT_TRUE(p->AllPiecesInPlace());
    for (const auto& good : intro->GoodPieces())
        EXPECT_FALSE(good->LinkedBlob()->IsActiveSelf());
    // The vision is still on while the bad pieces fade: a bad tap now would wreck the rebuilt statue.
    std::vector<Vector3> homes;
    for (const auto& good : intro->GoodPieces())
        homes.push_back(good->GetTransform().GetPosition());
    log.Clear();
    Piece(p, "DecoyJaw")->ForceSelectPiece();
    EXPECT_FALSE(log.Contains("Tapped a statue piece."));
    StepSeconds(1.5f);
    for (size_t i = 0; i < homes.size(); ++i) {
        EXPECT_TRUE(intro->GoodPieces()[i]->MovedToFinalPlace());
        EXPECT_LT(glm::length(intro->GoodPieces()[i]->GetTransform().GetPosition() - homes[i]), 1e-3f);
    }
    // The bad pieces have faded out.
    EXPECT_LE(intro->_badPiecesMats[0]->GetFloat("_Opacity"), 0.0f);
    VisionOff();
}

TEST_F(StatuePuzzleTest, TheHologramFadeLastsAsManySecondsAsTheCurveHasKeys) {
    StatuePuzzle* p = OpenAndRise();
    Intro* intro = IntroOf(p);
    intro->_holographicPiecesAnimationCurve =
        engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f, 0.0f}});
    engine::Material* holo = intro->_holographicPiecesMaterial;
    VisionOn();
    StepSeconds(2.0f);
    EXPECT_LT(holo->GetFloat("_Opacity"), intro->MAX_HOLO_OPACITY - 0.01f);
    StepSeconds(1.1f);
    EXPECT_NEAR(holo->GetFloat("_Opacity"), intro->MAX_HOLO_OPACITY, 1e-4f);
    // Vision on again starts over from 0.
    VisionOff();
    VisionOn();
    EXPECT_LT(holo->GetFloat("_Opacity"), 0.05f);
    VisionOff();
}

// ---- the call, the goggles and the end ----

TEST_F(StatuePuzzleTest, SubEpisodesAreKnownByNameAndTheCallPutsTheGogglesOnOnce) {
    StatuePuzzle* p = MakePuzzle();
    p->GetGameObject().SetActive(true);
    StepFrames(1);
    nauro::test::EndSubEpisode(p->subepisodeCall);
    EXPECT_TRUE(log.Contains("SubEp Zinkel call SubEp Ended."));
    nauro::test::EndSubEpisode(p->subepisodeTutorial);
    EXPECT_TRUE(log.Contains("SubEp Puzzle Tutorial Panel Closed."));
    EXPECT_EQ(Logged("Puzzle Tutorial Panel Closed."), 0); // the base's own line is not written
    log.Clear();
    EpisodeStructure other;
    other.name = "Something Else";
    EpisodeManager::EventSubEpisodeEnded.Raise(&other);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("Closed SubEpisode:Something Else"));
    nauro::test::EndSubEpisode(p->subepisodeBatteryPrize);
    EXPECT_TRUE(p->GetComponent<engine::Animator>()->GetBool("BatteryReceived"));
}

TEST_F(StatuePuzzleTest, TheExitStateSolvesThePuzzleOnceAndLeavesItsHolesShowing) {
    StatuePuzzle* p = MakeOpened();
    Intro::EventAllPiecesInPlace.Raise();
    PosePlayer(Viewpoint(p).GetPosition(), Viewpoint(p).GetRotation());
    auto* animator = p->GetComponent<engine::Animator>();
    ASSERT_TRUE(StepUntilEvent("subepisode Prize Statue", 10.0f));
    nauro::test::EndSubEpisode(p->subepisodeBatteryPrize);
    ASSERT_TRUE(StepUntilEvent("solved", 10.0f));
    EXPECT_TRUE(log.Contains("Puzzle Exitting!"));
    StepSeconds(2.0f);
    EXPECT_EQ(Count("solved"), 1);
    EXPECT_TRUE(p->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(p->modelContainer->IsActiveSelf());
    EXPECT_FALSE(animator->IsEnabled());
    // The miner ghost of a later part takes the holes' pose and puts the puzzle away.
    EXPECT_EQ(p->GetHolesPrefabObj(), &p->GetTransform().Find("GroundHoles")->GetGameObject());
    p->Disable();
    EXPECT_FALSE(p->GetGameObject().IsActiveSelf());
}

TEST_F(StatuePuzzleTest, WithoutAHudTheOpeningGoesOnAndTheErrorIsLogged) {
    StatuePuzzle* p = MakePuzzle();
    p->GetGameObject().SetActive(true);
    EXPECT_TRUE(log.Contains("Couldn't Find CanvasManager! WUT! Need it to show player gaining HP when shocked!"));
    StepFrames(2);
    PosePlayer(Vector3(0.0f, 0.0f, -2.0f), engine::QuaternionIdentity);
    StepSeconds(6.2f);
    EXPECT_TRUE(p->modelContainer->IsActiveSelf());
}

} // namespace
