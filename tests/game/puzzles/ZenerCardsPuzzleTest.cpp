// The card puzzle from its content template: the opening, the monster brought in at the intro, the swaps, the
// picks judged against the symbols left (right, wrong, repeated, during the judging, a monster), the shock and
// the reset to the phase snapshot, phase 2 with the cards brought back, and the prize and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PuzzleTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "game/effects/ParticleSystemController.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/EpisodeStructure.h"
#include "game/player/Player.h"
#include "game/player/VeskMeter.h"
#include "game/player/WeaponSelector.h"
#include "game/puzzles/cards/ZenerCardsPuzzle.h"
#include "support/EngineTest.h"

namespace {

using nauro::test::EndSubEpisode;

using Symbol = ZenerCard::E_CARD_TYPE;
using Phase = ZenerCardsPuzzle::E_PUZZLE_PHASE;

// Each test runs a freshly instantiated puzzle and reads its progress from two records: the log,
// counted by line, and events, a list of short names that the subscriptions append in the order
// the puzzle raises them.
class ZenerCardsPuzzleTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        // Both records must start empty here, not only at construction, because the pick cases
        // call SetUp again on the same fixture and the tests compare absolute counts of lines and
        // events.
        log.Clear();
        events.clear();
        player = nauro::test::MakePuzzleStage().player;
        const auto* rack = Resources::Load<Template>("Templates/Tools/WeaponRack");
        ASSERT_NE(rack, nullptr);
        engine::Instantiate(*rack, Vector3(0.0f), engine::QuaternionIdentity);
        const auto* tmpl = Resources::Load<Template>("Templates/Puzzles/ZenerCardsPuzzle");
        ASSERT_NE(tmpl, nullptr);
        puzzle =
            engine::Instantiate(*tmpl, Vector3(0.0f), engine::QuaternionIdentity)->GetComponent<ZenerCardsPuzzle>();
        ASSERT_NE(puzzle, nullptr);
        subs.Add(Puzzle::EventStartedSubepisode,
                 [this](EpisodeStructure* s) { events.push_back("subepisode " + (s ? s->name : std::string())); });
        subs.Add(Puzzle::EventPuzzleSolved, [this] { events.push_back("solved"); });
        subs.Add(Puzzle::EventPuzzleShowInfoButton, [this] { events.push_back("info"); });
        subs.Add(ZenerCardsPuzzle::EventPlayerChoseMonsterCard, [this] { events.push_back("monster"); });
        subs.Add(ZenerCardsPuzzle::EventTeslaCoilsShockAnimationStarted, [this] { events.push_back("shock"); });
        subs.Add(ZenerCardsPuzzle::EventTeslaCoilsShockAnimationEnded, [this] { events.push_back("shock ended"); });
    }
    void TearDown() override {
        // The events are static and the handlers write into this fixture, so they are dropped
        // before the base class tears the rest down.
        subs.Clear();
        EngineTest::TearDown();
    }

    // Finds a card by its object name, whether or not the puzzle currently lists it or shows it; a
    // name with no child gives null.
    ZenerCard* Card(const char* name) const {
        engine::Transform* t = puzzle->GetTransform().Find(std::string("Cards/") + name);
        return t ? t->GetGameObject().GetComponent<ZenerCard>() : nullptr;
    }
    // Looks only among the cards the puzzle currently lists and skips inactive ones, so a symbol
    // whose card has vanished, or was replaced by a monster, gives null. Callers that may ask for
    // such a symbol must check.
    ZenerCard* Standing(Symbol symbol) const {
        for (const Ref<ZenerCard>& card : puzzle->zenerCardsList)
            if (card && card->cardType == symbol && card->GetGameObject().IsActiveSelf()) return card.Get();
        return nullptr;
    }
    static std::string State(const ZenerCard* card) {
        return card->GetGameObject().GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).Name();
    }
    int LinesWith(std::string_view text) const {
        return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(), [text](const auto& e) {
            return e.message.find(text) != std::string::npos;
        }));
    }
    // The tests expect one such line each time the puzzle starts to listen in a phase, not one per
    // pick. Since the log is cleared in SetUp, 1 means the first phase is open and 2 means it was
    // restarted or phase 2 has begun.
    int WaitingLines() const { return LinesWith("Waiting for Player to choose a Card"); }
    // The player taps the card: the card's own tap announcement.
    static void Tap(ZenerCard* card) { ZenerCard::EventCardSelected.Raise(card); }
    VeskMeter* Meter() const {
        return dynamic_cast<VeskMeter*>(WeaponSelector::Instance ? WeaponSelector::Instance->veskMeter.Get() : nullptr);
    }

    // Activates the puzzle, steps back, closes the intro and waits until the first picks are awaited.
    void OpenToFirstPicks() {
        puzzle->GetGameObject().SetActive(true);
        StepFrames(2);
        player->GetTransform().SetPosition(Vector3(0.0f, 1.6f, -2.5f));
        ASSERT_TRUE(StepUntil([this] { return !events.empty(); }, 8.0f));
        ASSERT_EQ(events.back(), "subepisode Intro Zener Cards");
        // Gives the flow thirty frames in which it could start too early, so the zero count below
        // means it is waiting.
        StepFrames(30);
        EXPECT_EQ(LinesWith("PuzzleLogicRoutine Started!"), 0) << "the flow waits for the intro";
        EndSubEpisode(puzzle->subepisodeIntro);
        ASSERT_TRUE(StepUntil([this] { return WaitingLines() == 1; }, 30.0f));
        // Drops the opening's events, so a test sees just what its own picks cause; the monster
        // test counts to three from here.
        events.clear();
    }

    Player* player = nullptr;
    ZenerCardsPuzzle* puzzle = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> events;
};

TEST_F(ZenerCardsPuzzleTest, TheIntroBringsAMonsterInTheThirdPlaceAndTheCardsTurnAndSwap) {
    OpenToFirstPicks();
    EXPECT_EQ(puzzle->CurrentPuzzlePhase(), Phase::PHASE_1);
    ASSERT_EQ(puzzle->zenerCardsList.size(), 5u);
    EXPECT_EQ(puzzle->zenerCardsList[2].Get(), Card("Monster_1")) << "the PLUS card's entry went to the monster";
    EXPECT_FALSE(Card("Card_PLUS")->GetGameObject().IsActiveSelf());
    for (const Ref<ZenerCard>& card : puzzle->zenerCardsList) {
        EXPECT_TRUE(card->IsFacingBack()) << card->GetGameObject().name;
        EXPECT_EQ(State(card.Get()), "Back");
    }
    // The swaps exchanged places: the same five spots, held by other cards.
    std::vector<float> xs;
    // Positions are read in list order. A swap moves the cards and leaves their list entries
    // alone: had only the first two changed places, this would read -0.3, -0.6, 0, 0.3, 0.6, while
    // sorting gives back the five spots.
    for (const Ref<ZenerCard>& card : puzzle->zenerCardsList)
        xs.push_back(card->GetTransform().GetLocalPosition().x);
    std::vector<float> sorted = xs;
    std::sort(sorted.begin(), sorted.end());
    const float spots[] = {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(sorted[i], spots[i], 1e-4f);
    EXPECT_NE(xs, sorted) << "the list order no longer matches the row";
    EXPECT_EQ(puzzle->GetTransform().Find("Cards/Pivot"), nullptr) << "no swap pivot is left behind";
    ASSERT_NE(Meter(), nullptr);
    EXPECT_EQ(Meter()->GetSelectedLCDDisplayCard(), Symbol::STAR);
}

struct PickCase {
    const char* name;
    std::vector<std::vector<Symbol>> taps; // per pick: the cards tapped in one frame (the last one counts)
    // Counted down from five: a right pick takes one symbol away, a wrong one none, so STAR then
    // WAVE leaves 5 - 2 = 3.
    size_t symbolsLeft;
    // Compared exactly, so an empty list also demands that no monster, shock or info event was
    // raised.
    std::vector<std::string> events;
};

TEST_F(ZenerCardsPuzzleTest, PicksAreJudgedAgainstTheSymbolsLeft) {
    const PickCase cases[] = {
        {"right", {{Symbol::STAR}}, 4, {}},
        {"wrong ordinary card", {{Symbol::SQUARE}}, 5, {}},
        {"right then right", {{Symbol::STAR}, {Symbol::WAVE}}, 3, {}},
        {"right then the same symbol again", {{Symbol::STAR}, {Symbol::STAR}}, 4, {}},
        {"two taps in one frame: the last is judged", {{Symbol::SQUARE, Symbol::STAR}}, 4, {}},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest has already run SetUp once, so each case first undoes the previous setup and
        // then builds a new puzzle; the framework's own TearDown ends the last one.
        TearDown();
        SetUp();
        OpenToFirstPicks();
        for (const auto& frameTaps : c.taps) {
            // No frame is stepped between these taps, so they reach the puzzle together. The null
            // check skips a symbol whose card is gone: once the found STAR has vanished, its
            // second tap is not raised and the count stays at 4.
            for (Symbol s : frameTaps)
                if (ZenerCard* card = Standing(s)) Tap(card);
            StepSeconds(2.5f);
        }
        EXPECT_EQ(puzzle->SymbolsLeft().size(), c.symbolsLeft);
        EXPECT_EQ(events, c.events);
    }
}

// Follows one wrong pick in time: ten frames in, the card is still showing and a second tap must
// leave no trace; after the wait the same tap on STAR is accepted.
TEST_F(ZenerCardsPuzzleTest, TapsWhileACardIsJudgedCountForNothing) {
    OpenToFirstPicks();
    Tap(Standing(Symbol::SQUARE));
    StepFrames(10);
    EXPECT_EQ(State(Standing(Symbol::SQUARE)), "Show");
    Tap(Standing(Symbol::STAR)); // during the wrong card's turn: ignored
    EXPECT_FALSE(Standing(Symbol::STAR)->clickedParticles->IsPlaying()) << "nobody listens to the tap";
    EXPECT_TRUE(Standing(Symbol::SQUARE)->clickedParticles->IsPlaying());
    StepSeconds(2.5f);
    EXPECT_EQ(puzzle->SymbolsLeft().size(), 5u);
    EXPECT_TRUE(Standing(Symbol::STAR)->IsFacingBack()) << "the ignored card never turned";
    EXPECT_TRUE(Standing(Symbol::SQUARE)->IsFacingBack()) << "the wrong card turned back";
    Tap(Standing(Symbol::STAR)); // listening again
    StepSeconds(2.5f);
    EXPECT_EQ(puzzle->SymbolsLeft().size(), 4u);
    EXPECT_EQ(Meter()->GetSelectedLCDDisplayCard(), Symbol::WAVE);
}

TEST_F(ZenerCardsPuzzleTest, AMonsterPickShocksAndPutsThePhaseBack) {
    OpenToFirstPicks();
    ZenerCard* star = Standing(Symbol::STAR);
    Tap(star);
    StepSeconds(2.5f);
    ASSERT_EQ(puzzle->SymbolsLeft().size(), 4u);
    Tap(Card("Monster_1"));
    bool coilsShown = false;
    // The coils are visible only during the shock and hidden again when the third event arrives,
    // so the condition, run while stepping, latches having seen them. A check after the wait would
    // find them inactive.
    ASSERT_TRUE(StepUntil(
        [&] {
            coilsShown = coilsShown || puzzle->teslaCoilShocks[0]->GetGameObject().IsActiveSelf();
            return events.size() >= 3;
        },
        5.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"monster", "shock", "shock ended"}));
    EXPECT_TRUE(coilsShown);
    EXPECT_FALSE(puzzle->teslaCoilShocks[0]->GetGameObject().IsActiveSelf()) << "the coils hide after the shock";
    EXPECT_TRUE(Card("Monster_1")->GetGameObject().IsActiveSelf()) << "the monster stands through the shock";
    ASSERT_TRUE(StepUntil([this] { return log.Contains("ResetCardsRoutine Ended!"); }, 15.0f));
    EXPECT_EQ(puzzle->SymbolsLeft().size(), 5u) << "the found card must be found again";
    EXPECT_TRUE(star->GetGameObject().IsActiveSelf());
    // -0.3 is the second of the five spots; the snapshot restores places from before the swaps, so
    // this holds wherever the swaps had moved STAR.
    EXPECT_NEAR(star->GetTransform().GetLocalPosition().x, -0.3f, 1e-4f)
        << "every card stands where the phase began, before the swaps";
    ASSERT_TRUE(StepUntil([this] { return WaitingLines() == 2; }, 30.0f));
    EXPECT_EQ(puzzle->CurrentPuzzlePhase(), Phase::PHASE_1);
    EXPECT_EQ(events.back(), "info") << "the restarted phase 1 shows the info button again";
}

TEST_F(ZenerCardsPuzzleTest, PhaseTwoBringsBackTheCardTakenOutAndTheSolvedPuzzleClosesAfterThePrize) {
    OpenToFirstPicks();
    // Two of five symbols found leaves three, the number at which the puzzle goes to phase 2.
    for (Symbol s : {Symbol::STAR, Symbol::WAVE}) {
        Tap(Standing(s));
        StepSeconds(2.5f);
    }
    ASSERT_TRUE(StepUntil([this] { return WaitingLines() == 2; }, 30.0f));
    EXPECT_EQ(puzzle->CurrentPuzzlePhase(), Phase::PHASE_2);
    EXPECT_TRUE(log.Contains("Only 3 Cards Left! Adding Monster Cards ..."));
    const auto& cards = puzzle->zenerCardsList;
    // The three symbols still wanted, PLUS, SQUARE and CIRCLE, leave two of the five places for
    // others, and Monster_2 takes one of them. The found STAR is not brought back.
    EXPECT_EQ(cards.size(), 5u);
    EXPECT_NE(std::find(cards.begin(), cards.end(), Ref<ZenerCard>(Card("Card_PLUS"))), cards.end());
    EXPECT_NE(std::find(cards.begin(), cards.end(), Ref<ZenerCard>(Card("Monster_2"))), cards.end());
    EXPECT_EQ(std::find(cards.begin(), cards.end(), Ref<ZenerCard>(Card("Card_STAR"))), cards.end());
    for (Symbol s : {Symbol::PLUS, Symbol::SQUARE, Symbol::CIRCLE}) {
        Tap(Standing(s));
        StepSeconds(2.5f);
    }
    ASSERT_TRUE(StepUntil([this] { return !events.empty(); }, 10.0f));
    // An exact match, so phase 2 has raised no info event, unlike the restarted phase 1 in the
    // monster test.
    EXPECT_EQ(events, std::vector<std::string>{"subepisode Prize Zener Cards"});
    EXPECT_FALSE(puzzle->boxPrizeInsideObj->IsActiveSelf());
    StepSeconds(3.0f);
    EXPECT_TRUE(puzzle->GetGameObject().IsActiveSelf()) << "the puzzle waits for the prize's end";
    EndSubEpisode(puzzle->subepisodePrizePanel);
    ASSERT_TRUE(StepUntil([this] { return !puzzle->GetGameObject().IsActiveSelf(); }, 5.0f));
    EXPECT_EQ(events, (std::vector<std::string>{"subepisode Prize Zener Cards", "solved"}));
    StepSeconds(2.0f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "solved"), 1);
}

} // namespace

namespace {

// One card from the puzzle's content: vanishing with and without the found effects, and a monster's sparks
// changing half-way through each flip.
class ZenerCardTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        const auto* tmpl = Resources::Load<Template>("Templates/Puzzles/ZenerCardsPuzzle");
        ASSERT_NE(tmpl, nullptr);
        root = engine::Instantiate(*tmpl, Vector3(0.0f), engine::QuaternionIdentity);
        root->SetActive(true); // the puzzle's hooks leave every card inactive
    }
    ZenerCard* Card(const char* name) const {
        return root->GetTransform().Find(std::string("Cards/") + name)->GetGameObject().GetComponent<ZenerCard>();
    }
    GameObject* root = nullptr;
};

TEST_F(ZenerCardTest, AVanishingCardEndsInactiveWithFoundEffectsOnlyWhenFound) {
    for (const bool found : {false, true}) {
        SCOPED_TRACE(found);
        ZenerCard* card = Card(found ? "Card_STAR" : "Card_WAVE");
        card->Appear();
        StepSeconds(1.2f);
        // Taken before Vanish, because a found card's burst is detached from it; the pointer lets
        // the test follow the burst after that.
        engine::ParticleSystem* burst = card->foundParticles->Target();
        card->Vanish(found);
        EXPECT_FALSE(card->CardCollider()->IsEnabled()) << "a vanishing card cannot be tapped";
        EXPECT_EQ(burst->IsPlaying(), found);
        // With no parent the burst is unaffected when the card goes inactive, which would
        // otherwise hide it too.
        EXPECT_EQ(burst->GetTransform().GetParent() == nullptr, found) << "found sparks stay where the card stood";
        StepSeconds(2.0f);
        EXPECT_FALSE(card->GetGameObject().IsActiveSelf());
    }
}

// Timeline from the back flip: the front flip begins at 0.2 s, and each flip changes the sparks
// 0.5 s after its own start, so at 0.5 s and 0.7 s. The check at 0.6 s falls between them and
// finds the sparks off; the one at 0.8 s finds them on. Starting the second flip must therefore
// not cancel the first one's pending change.
TEST_F(ZenerCardTest, AMonstersSparksChangeHalfWayThroughEachFlipInOrder) {
    ZenerCard* monster = Card("Monster_1");
    monster->Appear();
    StepSeconds(1.2f);
    auto* sparks = monster->GetGameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(sparks->emissionEnabled);
    monster->RotateToBackFace();
    StepSeconds(0.2f);
    monster->RotateToFrontFace(); // within one flip time
    StepSeconds(0.4f);
    EXPECT_FALSE(sparks->emissionEnabled) << "the back flip's change, 0.5 s after it began";
    StepSeconds(0.2f);
    EXPECT_TRUE(sparks->emissionEnabled) << "then the front flip's";
    EXPECT_TRUE(monster->IsFacingFront());
}

} // namespace
