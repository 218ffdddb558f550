// The chess puzzle from its content template: the demonstration behind the tutorial, the player's turns, right
// and wrong taps against the board's state, the reset and replay, check-mate, the prize and the closing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PuzzleTestSupport.h"
#include "device/android/Android.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/player/Player.h"
#include "game/puzzles/Puzzle.h"
#include "game/puzzles/chess/ChessPiece.h"
#include "game/puzzles/chess/ChessPuzzle.h"
#include "game/ui/InteractibleButtonHelper.h"
#include "support/EngineTest.h"

namespace {

using nauro::test::EndSubEpisode;

using PartType = EpisodePart::PartType;

// Fixture around the real template: SetUp builds the stage and instantiates the puzzle, and each
// test activates it itself. Every puzzle event is turned into a string in one list, so tests can
// check the order across different events as well as their presence.
class ChessPuzzleTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        device::Android::Reset();
        const nauro::test::PuzzleStage stage = nauro::test::MakePuzzleStage();
        // The puzzle sits at the origin and the camera looks down at a point 0.8 above it. The
        // screen-tap test projects a piece through this camera, so the board has to stay in view.
        stage.camera->GetTransform().SetPosition(Vector3(0.0f, 1.6f, -1.2f));
        stage.camera->GetTransform().SetRotation(
            engine::LookRotation(Vector3(0.0f, 0.8f, 0.0f) - Vector3(0.0f, 1.6f, -1.2f)));
        player = stage.player;
        const auto* tmpl = Resources::Load<Template>("Templates/Puzzles/ChessPuzzle");
        // A fatal assertion in SetUp makes gtest skip the test body, so a template that fails to
        // load is reported here instead of as a null dereference in a test.
        ASSERT_NE(tmpl, nullptr);
        GameObject* go = engine::Instantiate(*tmpl, Vector3(0.0f), engine::QuaternionIdentity);
        ASSERT_NE(go, nullptr);
        puzzle = go->GetComponent<ChessPuzzle>();
        ASSERT_NE(puzzle, nullptr);
        subs.Add(Puzzle::EventStartedSubepisode,
                 [this](EpisodeStructure* s) { events.push_back("subepisode " + (s ? s->name : std::string())); });
        subs.Add(Puzzle::EventPuzzleSolved, [this] { events.push_back("solved"); });
        subs.Add(Puzzle::EventPuzzleComplete, [this](int) { events.push_back("complete"); });
        subs.Add(Puzzle::EventPuzzleShowInfoButton, [this] { events.push_back("info"); });
        subs.Add(Puzzle::EventPuzzleTutorialClosed, [this] { events.push_back("tutorialClosed"); });
    }
    void TearDown() override {
        // The events are static and outlive the fixture, while the handlers capture this. They
        // must be gone before the fixture is destroyed, or the next raise would call into a dead
        // object.
        subs.Clear();
        EngineTest::TearDown();
    }

    // Looks the piece up by its path in the template, so names must match the children of
    // Table/Board. A name with no child gives null, and the callers use the result unchecked.
    ChessPiece* Piece(const char* name) const {
        engine::Transform* t = puzzle->GetTransform().Find(std::string("Table/Board/") + name);
        return t ? t->GetGameObject().GetComponent<ChessPiece>() : nullptr;
    }
    // One playing system anywhere under the highlight object counts as a glow; the object being
    // active is not enough.
    static bool Glows(const ChessPiece* piece) {
        for (const auto* ps : piece->highlightParticlesObj->GetComponentsInChildren<engine::ParticleSystem>())
            if (ps->IsPlaying()) return true;
        return false;
    }
    engine::Animator& Board() const { return *puzzle->chessboardAnimator; }
    std::string BoardState() const { return Board().GetCurrentAnimatorStateInfo(0).Name(); }
    bool RedGrid() const { return puzzle->chessboardGridRed->IsActiveSelf(); }
    // Both conditions are needed: the board also stands at speed 0 while the demonstration waits
    // behind the tutorial. The tests use this for the second and third turns too, so the knight is
    // expected to glow at every turn, not just at its own.
    bool AtPlayersTurn() const { return Glows(Piece("WhiteKnight")) && Mathf::Approximately(Board().speed, 0.0f); }
    // Activates the puzzle, steps back, closes the tutorial and waits for the first turn.
    void OpenToFirstTurn() {
        // Activation happens while the player is still 0.5 m from the puzzle; the move to 2 m
        // afterwards is what triggers the opening.
        puzzle->GetGameObject().SetActive(true);
        StepFrames(2);
        player->GetTransform().SetPosition(Vector3(0.0f, 1.6f, -2.0f));
        ASSERT_TRUE(StepUntil([this] { return !events.empty(); }, 3.0f));
        ASSERT_EQ(events.back(), "subepisode Tutorial Chess");
        EXPECT_EQ(Board().speed, 0.0f); // the demonstration waits behind the tutorial
        // Sixty frames are one second, long enough to show that the intro state is held and does
        // not run on by itself.
        StepFrames(60);
        EXPECT_EQ(BoardState(), "FullAnimation_Intro");
        EndSubEpisode(puzzle->subepisodeTutorial);
        // The long limit covers the whole demonstration. When it ends, the move index drops from 4
        // to 0 and the board passes from the intro state to the game's own.
        ASSERT_TRUE(StepUntil([this] { return AtPlayersTurn(); }, 20.0f));
        EXPECT_EQ(puzzle->PuzzleMovesRound(), 0);
        EXPECT_EQ(BoardState(), "FullAnimation");
        // Drops the tutorial and info entries, so tests that start from here see only what the
        // player's moves cause.
        events.clear();
    }

    Player* player = nullptr;
    ChessPuzzle* puzzle = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> events;
};

TEST_F(ChessPuzzleTest, TheDemonstrationPlaysBehindTheTutorialThenThePlayersTurnShowsTheHintAndInfoButton) {
    puzzle->GetGameObject().SetActive(true);
    // Index 4 marks the demonstration, and the animator's Phase carries the same number. The
    // player's turns are 0 to 2, and 3 means solved.
    EXPECT_EQ(puzzle->PuzzleMovesRound(), 4);
    EXPECT_EQ(Board().GetInteger("Phase"), 4);
    StepFrames(2);
    player->GetTransform().SetPosition(Vector3(0.0f, 1.6f, -2.0f));
    ASSERT_TRUE(StepUntil([this] { return AtPlayersTurn() || !events.empty(); }, 3.0f));
    EndSubEpisode(puzzle->subepisodeTutorial);
    ASSERT_TRUE(StepUntil([this] { return AtPlayersTurn(); }, 20.0f));
    // The info event comes only after the tutorial has ended, and no tutorialClosed entry appears
    // between the two.
    EXPECT_EQ(events, (std::vector<std::string>{"subepisode Tutorial Chess", "info"}));
    // Every piece to tap glows; the hint stands on the first.
    for (const char* name : {"WhiteKnight", "WhiteRook", "WhiteQueen"})
        EXPECT_TRUE(Glows(Piece(name))) << name;
    EXPECT_FALSE(Glows(Piece("BlackKing")));
    EXPECT_TRUE(puzzle->interactibleButtonHelper->IsVisible());
    // Exact equality holds because the hint is placed at the piece's own position, with no offset.
    EXPECT_EQ(puzzle->interactibleButtonHelper->GetTransform().GetPosition(),
              Piece("WhiteKnight")->GetTransform().GetPosition());
    EXPECT_TRUE(log.Contains("<color=yellow>Waiting for Player Input ...</color>"));
    // The demonstration's two deaths were played; the reset rewinds the death order.
    EXPECT_EQ(
        Piece("BlackPawn")->GetGameObject().GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).Name(),
        "Dead");
}

// Taps at the player's turns, in order, and what the board and the puzzle show a second later.
struct MoveCase {
    // Becomes the suffix of the generated test name, so it must be unique in the suite and use
    // only letters, digits and underscores.
    const char* name;
    std::vector<const char*> taps;
    int movesRound; // the move index afterwards
    bool wrong;     // the board flashes red and resets
    bool checkMate; // the drawer opens and the prize follows
};

class ChessMoves : public ChessPuzzleTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ChessMoves, AgainstTheBoard) {
    const MoveCase& c = GetParam();
    OpenToFirstTurn();
    bool failed = false;
    // Stops at the first wrong tap, since the reset that follows would drop further ones.
    for (size_t i = 0; i < c.taps.size() && !failed; ++i) {
        const bool last = i + 1 == c.taps.size();
        // After check-mate there is no turn to wait for: the extra tap comes while the board plays on.
        if (puzzle->PuzzleMovesRound() < 3) {
            ASSERT_TRUE(StepUntil([this] { return AtPlayersTurn(); }, 10.0f));
        }
        // The tap takes effect inside this call, so the red grid can be read on the next line
        // without stepping a frame.
        Piece(c.taps[i])->SelectedPiece();
        failed = RedGrid();
        // Gives the board a frame to act on the move before the next pass waits for a turn. The
        // last tap gets none, so the checks below see the state directly after it.
        if (!last) StepFrames(1);
    }
    // A wrong tap leaves the index where it was: knight then knight again gives 1, not 0. It
    // changes only when the demonstration restarts.
    EXPECT_EQ(puzzle->PuzzleMovesRound(), c.movesRound);
    EXPECT_EQ(failed, c.wrong);
    if (c.wrong) {
        EXPECT_TRUE(puzzle->highlightSquareRed->IsActiveSelf());
        EXPECT_TRUE(log.Contains("<color=red>Player Selected the WRONG piece! Resetting board ...</color>"));
        EXPECT_FALSE(Glows(Piece("WhiteKnight")));
        // SetUp cleared the device record, so the single entry belongs to the wrong tap. The case
        // with a right move before it also expects one, so right moves must not vibrate.
        EXPECT_EQ(device::Android::Record().haptics.size(), 1u);
        // Seven flashes, the fade, the board back at the start of the game, then the demonstration again.
        ASSERT_TRUE(
            StepUntil([this] { return log.Contains("ChessPuzzle.ResetBoard() Complete! replayIntro?: True"); }, 7.0f));
        StepFrames(1);
        EXPECT_EQ(BoardState(), "FullAnimation");
        // The board is first put back to the start of the game and only then switches to the
        // intro, so the two states are checked in that order.
        ASSERT_TRUE(StepUntil([this] { return BoardState() == "FullAnimation_Intro"; }, 2.0f)) << BoardState();
        EXPECT_EQ(puzzle->PuzzleMovesRound(), 4);
        EXPECT_FALSE(puzzle->highlightSquareRed->IsActiveSelf());
        ASSERT_TRUE(StepUntil([this] { return AtPlayersTurn(); }, 20.0f));
        EXPECT_EQ(puzzle->PuzzleMovesRound(), 0);
        // The list was cleared at the first turn, so an entry found here would be a second
        // showing.
        for (const std::string& e : events)
            EXPECT_NE(e, "subepisode Tutorial Chess") << "the tutorial shows once";
        return;
    }
    EXPECT_FALSE(puzzle->highlightSquareRed->IsActiveSelf());
    // The three stages add up to 6 s, and 8 s leaves a margin. Unsolved cases wait just as long,
    // which shows that one or two right moves never open the drawer.
    StepFrames(60 * 8); // check-mate plays 2 s, the meter waits 2 s and rises 2 s
    EXPECT_EQ(puzzle->chessPuzzleAnimator->GetBool("IsUnlocked"), c.checkMate);
    const bool prize = std::find(events.begin(), events.end(), "subepisode Prize Chess") != events.end();
    EXPECT_EQ(prize, c.checkMate);
    if (!c.checkMate) {
        EXPECT_TRUE(AtPlayersTurn());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Taps, ChessMoves,
    ::testing::Values(
        MoveCase{"RightFirstMove", {"WhiteKnight"}, 1, false, false},
        MoveCase{"TwoRightMoves", {"WhiteKnight", "WhiteRook"}, 2, false, false},
        MoveCase{"ARightPieceAtTheWrongTurn", {"WhiteRook"}, 0, true, false},
        MoveCase{"APieceNotToTap", {"BlackKing"}, 0, true, false},
        MoveCase{"WrongAfterARightMove", {"WhiteKnight", "WhiteKnight"}, 1, true, false},
        MoveCase{"TheSolvingMove", {"WhiteKnight", "WhiteRook", "WhiteQueen"}, 3, false, true},
        MoveCase{"AMoveAfterSolving", {"WhiteKnight", "WhiteRook", "WhiteQueen", "WhiteKnight"}, 3, false, true}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST_F(ChessPuzzleTest, TapsWhileTheBoardMovesOrDuringTheResetAreDropped) {
    OpenToFirstTurn();
    Piece("WhiteKnight")->SelectedPiece();
    // Ten frames are a sixth of a second, so the move is still playing. The rook is the right
    // piece for the next turn, so only its timing can get the tap dropped.
    StepFrames(10); // the board plays the move
    Piece("WhiteRook")->SelectedPiece();
    EXPECT_EQ(puzzle->PuzzleMovesRound(), 1);
    EXPECT_FALSE(RedGrid());
    ASSERT_TRUE(StepUntil([this] { return AtPlayersTurn(); }, 10.0f));
    Piece("BlackKing")->SelectedPiece(); // wrong: the reset runs
    StepFrames(30);
    // At index 1 the rook would be accepted if taps were heard, so an unchanged index proves that
    // this one was ignored.
    Piece("WhiteRook")->SelectedPiece(); // during the red flashes
    EXPECT_EQ(puzzle->PuzzleMovesRound(), 1);
    ASSERT_TRUE(StepUntil([this] { return BoardState() == "FullAnimation_Intro"; }, 8.0f));
    // The knight is the right first move, yet the index stays at the demonstration's 4.
    Piece("WhiteKnight")->SelectedPiece(); // during the demonstration
    EXPECT_EQ(puzzle->PuzzleMovesRound(), 4);
}

TEST_F(ChessPuzzleTest, ATapOnTheScreenSelectsThePieceUnderIt) {
    OpenToFirstTurn();
    const engine::Camera* camera = engine::Camera::Main();
    ChessPiece* knight = Piece("WhiteKnight");
    // Aims slightly above the piece's origin, in its local space, so that the tap lands on its
    // body and not on the board at its foot.
    const Vector3 s = camera->WorldToScreenPoint(knight->GetTransform().TransformPoint(Vector3(0.0f, 0.05f, 0.0f)));
    Script().Tap(Vector2(s.x, s.y), 1);
    StepFrames(3);
    EXPECT_TRUE(log.Contains("SelectedPiece Piece: WhiteKnight"));
    EXPECT_EQ(puzzle->PuzzleMovesRound(), 1);
    EXPECT_FALSE(puzzle->interactibleButtonHelper->IsVisible());
}

TEST_F(ChessPuzzleTest, AWrongTapFlashesTheSharedMaterialsRedSevenTimesAndRestoresThem) {
    OpenToFirstTurn();
    const Color white = puzzle->whitePiecesMat->GetColor("_Color");
    Piece("WhiteRook")->SelectedPiece();
    int flashes = 0;
    bool wasRed = false;
    // Four seconds outlast the 3.5 s of flashing. Only changes from not red to red are counted, so
    // a flash lasting many frames counts once. The colour is sampled before each step, so red set
    // by the tap itself is included.
    for (int i = 0; i < 60 * 4; ++i) {
        const bool red = puzzle->whitePiecesMat->GetColor("_Color") == Color(1.0f, 0.0f, 0.0f, 1.0f);
        if (red && !wasRed) ++flashes;
        wasRed = red;
        StepFrames(1);
    }
    EXPECT_EQ(flashes, 7);
    EXPECT_TRUE(log.Contains("totalFlashingTime: 3.5"));
    EXPECT_TRUE(log.Contains("totalFlashingTime: 0.5"));
    // The material is shared, so a colour left behind would show on every object that uses it.
    EXPECT_EQ(puzzle->whitePiecesMat->GetColor("_Color"), white);
    EXPECT_FALSE(RedGrid());
}

TEST_F(ChessPuzzleTest, ATutorialReopenedAtThePlayersTurnLeavesTheBoardWaitingForTheTap) {
    OpenToFirstTurn();
    // Raises the same event that started the first turn, but now the board is already waiting and
    // must not be set moving by it.
    EndSubEpisode(puzzle->subepisodeTutorial); // the info button's tutorial ends
    StepFrames(60 * 3);
    EXPECT_TRUE(events.empty()) << "this puzzle raises no tutorial-closed event";
    EXPECT_EQ(Board().speed, 0.0f);
    EXPECT_EQ(puzzle->chessPuzzleAnimator->speed, 1.0f);
    EXPECT_EQ(BoardState(), "FullAnimation");
    // The turn has to remain usable after the tutorial, not merely look unchanged.
    Piece("WhiteKnight")->SelectedPiece();
    EXPECT_EQ(puzzle->PuzzleMovesRound(), 1);
}

TEST_F(ChessPuzzleTest, ThePrizesEndClosesTheTableThenTheSolvedStepRuns) {
    OpenToFirstTurn();
    for (const char* name : {"WhiteKnight", "WhiteRook", "WhiteQueen"}) {
        ASSERT_TRUE(StepUntil([this] { return AtPlayersTurn(); }, 10.0f));
        Piece(name)->SelectedPiece();
        StepFrames(1);
    }
    // Check-mate ends, the drawer opens, the meter rises 0.6 over 2 s after 2 s, then the prize starts.
    const float meterY = puzzle->veskMeter->GetTransform().GetLocalPosition().y;
    ASSERT_TRUE(StepUntil([this] { return !events.empty(); }, 10.0f));
    // Solved and complete are absent here: they wait until the prize sub-episode has ended.
    EXPECT_EQ(events, std::vector<std::string>{"subepisode Prize Chess"});
    EXPECT_NEAR(puzzle->veskMeter->GetTransform().GetLocalPosition().y, meterY + 0.6f, 1e-3f);
    EXPECT_FALSE(puzzle->veskMeter->IsActiveSelf());
    EXPECT_TRUE(puzzle->chessTableScreenAnimator->GetBool("IsUnlocked"));
    EndSubEpisode(puzzle->prizeSubEpisode);
    EndSubEpisode(puzzle->prizeSubEpisode); // closing twice is closing once
    EXPECT_TRUE(log.Contains("ChessPuzzle.ClosePuzzle()"));
    EXPECT_TRUE(puzzle->chessboardAnimator->GetBool("IsExitting"));
    ASSERT_TRUE(StepUntil([this] { return !puzzle->GetGameObject().IsActiveSelf(); }, 3.0f));
    // The prize's end was raised twice, yet solved and complete each appear once.
    EXPECT_EQ(events, (std::vector<std::string>{"subepisode Prize Chess", "solved", "complete"}));
}

TEST_F(ChessPuzzleTest, TheEpisodesPartTwoOnClosesThePuzzleButASubEpisodesPartOfThatIndexDoesNot) {
    EpisodeManager* flow = GameObject::Create("Flow")->AddComponent<EpisodeManager>();
    puzzle->GetGameObject().SetActive(true); // stored part index: 0
    EpisodeStructure insert;
    insert.name = "Insert";
    // Three parts give indices 0 to 2, so the insert can reach the index that closes the puzzle
    // when it belongs to the episode.
    insert.EpisodeParts.resize(3); // video parts with no clip
    flow->StartSubEpisode(&insert);
    ASSERT_EQ(flow->SubEpisodeDepth(), 1);
    // Raised by hand at depth 1. The log shows that the puzzle hears it, and the missing close
    // shows that it takes the depth into account.
    EpisodeManager::EventStartedEpisodePart.Raise(2, PartType::Video); // the insert's third part
    EXPECT_TRUE(log.Contains("ChessPuzzle.HandleEventStartedEpisodePart: index: 2 partType: Video"));
    EXPECT_FALSE(log.Contains("ChessPuzzle.ClosePuzzle()"));

    // One advance for each of the insert's parts; the third runs past its end and returns the flow
    // to depth 0.
    for (int i = 0; i < 3; ++i)
        flow->NextEpisodePart(); // back in the episode
    ASSERT_EQ(flow->SubEpisodeDepth(), 0);
    EpisodeManager::EventStartedEpisodePart.Raise(1, PartType::Menu);
    EXPECT_FALSE(log.Contains("ChessPuzzle.ClosePuzzle()"));
    EpisodeManager::EventStartedEpisodePart.Raise(2, PartType::Menu);
    EXPECT_TRUE(log.Contains("ChessPuzzle.ClosePuzzle()"));
    EXPECT_TRUE(puzzle->chessPuzzleAnimator->GetBool("IsExitting"));
}

TEST_F(ChessPuzzleTest, DisablingRestoresTheSharedColoursAndStopsListening) {
    OpenToFirstTurn();
    const Color black = puzzle->blackPiecesMat->GetColor("_Color");
    Piece("WhiteRook")->SelectedPiece();
    StepFrames(5); // mid-flash: red
    ASSERT_EQ(puzzle->blackPiecesMat->GetColor("_Color"), Color(1.0f, 0.0f, 0.0f, 1.0f));
    // The colours are checked with no frame in between, so the restore must happen while the
    // puzzle is being disabled.
    puzzle->GetGameObject().SetActive(false);
    EXPECT_EQ(puzzle->blackPiecesMat->GetColor("_Color"), black);
    EXPECT_FALSE(RedGrid());
    // Longer than the whole flashing sequence, so a flash still running after the disable would
    // have had time to disturb the colour.
    StepFrames(60 * 5);
    EXPECT_EQ(puzzle->blackPiecesMat->GetColor("_Color"), black);
    // The knight would be right at index 0, so the unchanged index shows that the disabled puzzle
    // no longer listens.
    Piece("WhiteKnight")->SelectedPiece();
    EXPECT_EQ(puzzle->PuzzleMovesRound(), 0);
}

} // namespace
