// The screen slime: hits splash levels over the screen, the dirt grid and mask follow the splash rectangles,
// the threshold crossings slime and clear the player, the finger wipes cells clean in the physics step, and
// death and the try-again restart lock and clear it.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/effects/SlimeEffectManager.h"
#include "game/enemies/Enemy.h"
#include "game/episodes/EpisodeManager.h"
#include "game/media/MusicManager.h"
#include "game/player/Player.h"
#include "game/player/WeaponSelector.h"
#include "game/saves/PlayerData.h"
#include "support/EngineTest.h"

namespace {

using engine::Color;
using engine::Material;
using engine::Vector2;

// A single texel gives the same colour wherever it is sampled, so mask pixels can be compared with
// exact colours. The caller owns the texture and has to keep it alive while the manager holds the
// raw pointer.
std::unique_ptr<engine::Texture2D> Solid(const Color& c) {
    auto t = std::make_unique<engine::Texture2D>(1, 1);
    t->SetPixel(0, 0, c);
    return t;
}

// Drives the two halves of the slime through the static game events, without a player or an
// episode in the scene, and records in order what EventSlimeActivated announces. Tests call Build
// themselves so that they can choose the thresholds.
class SlimeTest : public nauro::test::EngineTest {
protected:
    // Half of a 1080 x 2340 phone: cells of 54 pixels, a grid of 10 x 22 whose top row is partial.
    static constexpr int kWidth = 540, kHeight = 1170;

    void SetUp() override {
        EngineTest::SetUp();
        // Has to come before Build, because the manager takes its grid and mask size from the
        // screen when it is set up.
        Screen::SetResolution(kWidth, kHeight);
        _subscription = Slime2DScreenEffect::EventSlimeActivated.Add([this](bool on) { announced.push_back(on); });
        // The names carry the level, so a test can tell which material a splash was copied from
        // even though the image holds its own copy.
        for (int i = 0; i < 4; ++i) {
            materials.push_back(std::make_unique<Material>());
            materials.back()->name = "Splash" + std::to_string(i + 1);
        }
    }
    void TearDown() override {
        // The event is static and the handler captures this fixture, so the handler has to be
        // removed before the fixture is destroyed, or a later raise would call into a dead object.
        Slime2DScreenEffect::EventSlimeActivated.Remove(_subscription);
        EngineTest::TearDown();
    }

    engine::ui::Image* MakeImage(const char* name, engine::GameObject& canvas) {
        engine::GameObject* go = engine::GameObject::Create(name, &canvas.GetTransform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // With no size of its own, the rectangle is exactly its anchor span: anchors (0, 0) to
        // (0.5, 0.5) on 540 x 1170 give 270 x 585 pixels.
        rt->SetSizeDelta(Vector2(0.0f));
        return go->AddComponent<engine::ui::Image>();
    }

    // The slime canvas with both halves of the effect, as the game scene holds them.
    void Build(std::vector<float> thresholds = {100.0f, 20.0f, 40.0f, 60.0f, 80.0f}) {
        engine::GameObject* canvas = engine::GameObject::Create("SlimeCanvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* host = engine::GameObject::Create("Slime");
        host->SetActive(false); // fields first, then Awake as scene loading would
        effect = host->AddComponent<Slime2DScreenEffect>();
        effect->slimeImageFront = MakeImage("Front", *canvas);
        effect->slimeImageBack = MakeImage("Back", *canvas);
        // Level 1 bottom left, level 2 top right, level 3 bottom right, level 4 the whole screen.
        effect->slimeAnchors = {
            {{0, 0}, {1, 1}}, {{0, 0}, {0.5f, 0.5f}}, {{0.5f, 0.5f}, {1, 1}}, {{0.5f, 0}, {1, 0.5f}}, {{0, 0}, {1, 1}}};
        manager = host->AddComponent<SlimeEffectManager>();
        manager->slimeDirtTexture = dirt.get();
        manager->slimeCleanTexture = clean.get();
        // The brush paints the same colour as the clean mask, so a wiped pixel looks like one that
        // was never splashed.
        manager->brushTexture = clean.get();
        // Indexed by the level itself: level 1 reads entry 1 (20 %), level 2 reads entry 2 (40 %).
        // Entry 0 belongs to none of the levels that hits reach.
        manager->cleanPercentageThresholds = std::move(thresholds);
        // Unlike the thresholds, this list starts with level 1 at entry 0, so level 2 takes
        // "Splash2" from entry 1.
        for (auto& m : materials)
            manager->attackMaterialMap.push_back(m.get());
        wipe = engine::AudioClip::Create("Wipe", 0.5f);
        manager->wipeAudioClip = wipe.get();
        manager->audioSource = host->AddComponent<engine::AudioSource>();
        // Keeps the source silent until a wipe starts it, so IsPlaying can serve as proof of
        // wiping.
        manager->audioSource->playOnAwake = false;
        host->SetActive(true);
        StepFrames(1);
    }

    // Raises the damage event and waits until the splash has landed. Tests that need to look at a
    // splash still animating in raise the event themselves instead.
    void Hit() {
        Player::EventPlayerDamaged.Raise(1, false);
        StepSeconds(0.3f); // the back splash animates in over 0.25 s, then the images swap
    }

    // Counts dirty cells in half-open ranges with row 0 at the bottom: (0, 5, 0, 10) covers
    // columns 0 to 4 and rows 0 to 9, 50 cells at most.
    int DirtyIn(int col0, int col1, int row0, int row1) const {
        int n = 0;
        for (int c = col0; c < col1; ++c)
            for (int r = row0; r < row1; ++r)
                n += manager->IsDirty(c, r) ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::Texture2D> dirt = Solid(Color(1, 0, 0, 1));
    std::unique_ptr<engine::Texture2D> clean = Solid(Color(0, 0, 1, 1));
    std::unique_ptr<engine::AudioClip> wipe;
    std::vector<std::unique_ptr<Material>> materials;
    Slime2DScreenEffect* effect = nullptr;
    SlimeEffectManager* manager = nullptr;
    std::vector<bool> announced;

private:
    engine::EventToken _subscription{};
};

TEST_F(SlimeTest, TheGridFollowsTheScreenAndTheBrushSettings) {
    struct Row {
        int width, height;
        float cell;
        int rows;
        float brush, step;
    };
    // The cell is a tenth of the width, and the rows are rounded up to cover the height: 2340 /
    // 108 is 21.7, so 22, and 1920 / 108 is 17.8, so 18. The brush is one cell wide and stamps
    // every 0.7 of its width, 0.7 x 108 = 75.6.
    const Row rows[] = {
        {1080, 2340, 108.0f, 22, 108.0f, 75.6f},
        {540, 1170, 54.0f, 22, 54.0f, 37.8f},
        {1080, 1920, 108.0f, 18, 108.0f, 75.6f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        // The resolution is set before the manager exists, since it derives its sizes from the
        // screen as it starts.
        Screen::SetResolution(row.width, row.height);
        auto* m = engine::GameObject::Create("Manager")->AddComponent<SlimeEffectManager>();
        StepFrames(1);
        EXPECT_FLOAT_EQ(m->dirtMapCellSize, row.cell);
        EXPECT_EQ(m->dirtMapHeight, row.rows);
        EXPECT_FLOAT_EQ(m->brushWidth, row.brush);
        EXPECT_FLOAT_EQ(m->brushRadius, row.brush / 2);
        EXPECT_NEAR(m->distanceBrushDraw, row.step, 1e-3f);
        ASSERT_NE(m->MaskTexture(), nullptr);
        EXPECT_EQ(m->MaskTexture()->GetWidth(), row.width);
        EXPECT_EQ(m->MaskTexture()->GetHeight(), row.height);
        EXPECT_EQ(m->DirtyCellCount(), 0);
    }
}

TEST_F(SlimeTest, TheMaskIsCleanWhenFirstAskedForEvenIfTheScreenChangedSinceSetUp) {
    Build();
    // Doubling the screen after set-up must not resize the mask: it keeps the 540 pixels that the
    // grid was built for.
    Screen::SetResolution(kWidth * 2, kHeight * 2);
    engine::RenderTexture* mask = manager->MaskTexture();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetWidth(), kWidth);
    // Samples two opposite corners, (0, 0) and (539, 1169), and a point near the middle of the
    // bottom edge.
    for (const Vector2 at : {Vector2(0, 0), Vector2(kWidth - 1, kHeight - 1), Vector2(kWidth / 2, 10)})
        EXPECT_EQ(mask->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)), Color(0, 0, 1, 1))
            << at.x << ", " << at.y;
}

TEST_F(SlimeTest, AHitSplashesItsLevelMarksItsCellsAndSlimesAtTheThreshold) {
    Build();
    // A damage of 3 in one event still raises the slime by a single level.
    Player::EventPlayerDamaged.Raise(3, true);
    // Three frames are 0.05 s, so the splash is still within its 0.25 s of animating in.
    StepFrames(3);
    EXPECT_EQ(effect->CurrentIntensity(), 1);
    EXPECT_EQ(manager->DirtyCellCount(), 0) << "cells turn dirty only when the splash has animated in";
    StepSeconds(0.3f);

    // (0, 0)-(270, 585): columns 0-4, rows 0-9; row 10 is only partly covered and stays clean.
    EXPECT_EQ(manager->DirtyCellCount(), 50);
    // Equal to the total above, so no dirty cell lies outside this block.
    EXPECT_EQ(DirtyIn(0, 5, 0, 10), 50);
    EXPECT_FALSE(manager->IsDirty(0, 10));
    EXPECT_FALSE(manager->IsDirty(5, 0));
    EXPECT_EQ(announced, std::vector<bool>{true}) << "50 of 220 cells is past level 1's 20 %";
    EXPECT_TRUE(effect->ActiveSlime());

    // The mask holds dirt where the splash lies (pixels, origin bottom left).
    EXPECT_EQ(manager->MaskTexture()->GetPixel(10, 10), Color(1, 0, 0, 1));
    // One sample above the splash and one to its right, both beyond its 270 x 585 pixels.
    EXPECT_EQ(manager->MaskTexture()->GetPixel(10, 1000), Color(0, 0, 1, 1));
    EXPECT_EQ(manager->MaskTexture()->GetPixel(400, 10), Color(0, 0, 1, 1));

    // The splash now shows on the front image with its own copy of the level's material, mapped to the mask.
    engine::ui::Image* front = effect->slimeImageFront.Get();
    ASSERT_NE(front->material, nullptr);
    EXPECT_NE(front->material, materials[0].get()) << "the image owns a copy";
    EXPECT_EQ(front->material->name, "Splash1");
    // The mapping values are written to the copy alone. Writing them to the shared material would
    // leak one splash's mapping into the next one of that level.
    EXPECT_FALSE(materials[0]->HasProperty("_uvOrigin"));
    const engine::Vector4 scale = front->material->GetVector("_uvScaleFactor");
    // The splash spans half of the mask in each direction.
    EXPECT_NEAR(scale.x, 0.5f, 1e-5f);
    EXPECT_NEAR(scale.y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(front->material->GetFloat("_frame_anim"), 8.0f);
    EXPECT_EQ(front->material->GetTexture("_Mask"), manager->MaskTexture());
    EXPECT_FALSE(effect->slimeImageBack->GetGameObject().IsActiveSelf()) << "the old front image is put away";
    StepSeconds(1.3f);
    EXPECT_FLOAT_EQ(front->material->GetFloat("_gravity"), 0.0f) << "the gravity settles after its delay";
}

TEST_F(SlimeTest, ASplashReachingTheTopEdgeMarksThePartialTopRow) {
    Build();
    Hit();
    Hit(); // level 2: (270, 585)-(540, 1170)
    EXPECT_EQ(effect->CurrentIntensity(), 2);
    EXPECT_TRUE(manager->IsDirty(9, 21)) << "the top row is partial (1134-1188) but lies under the splash";
    // The two edges of a splash are treated differently: row 10 stayed clean when level 1 ended
    // inside it at 585, but is marked here, where level 2 begins inside it.
    EXPECT_TRUE(manager->IsDirty(5, 10)) << "a splash beginning inside a cell marks it";
    // Columns 5 to 9 and rows 10 to 21 are 5 x 12 = 60 cells. With the 50 of the first splash that
    // makes the 110 below.
    EXPECT_EQ(DirtyIn(5, 10, 10, 22), 60);
    EXPECT_EQ(manager->DirtyCellCount(), 110) << "earlier dirt stays";
}

TEST_F(SlimeTest, HitsPastTheLastLevelRepeatItAndEnemiesBringTheirOwnSplashes) {
    Build({100.0f, 100.0f, 100.0f, 100.0f, 100.0f});
    // Five hits on four levels: the fifth stays at 4 instead of running past the end of the
    // materials.
    const int expected[] = {1, 2, 3, 4, 4};
    for (int level : expected) {
        Hit();
        EXPECT_EQ(effect->CurrentIntensity(), level);
        EXPECT_EQ(effect->slimeImageFront->material->name, "Splash" + std::to_string(level));
    }

    Material ghostSplash;
    ghostSplash.name = "GhostSplash";
    engine::GameObject* ghost = engine::GameObject::Create("Ghost");
    // Kept inactive so that its materials can be filled in first. The test then raises the awake
    // event by hand.
    ghost->SetActive(false);
    auto* enemy = ghost->AddComponent<Enemy>();
    enemy->slimeMaterials = {&ghostSplash};
    Enemy::EventEnemyAwake.Raise(enemy);
    EXPECT_EQ(manager->attackMaterialMap[0], &ghostSplash);
    EXPECT_EQ(manager->attackMaterialMap[1], materials[1].get()) << "only as many entries as the enemy brings";

    // Without the restart the level would stay at 4 and go on using "Splash4", and the replaced
    // first entry would never be seen.
    EpisodeManager::EventEpisodeRestarted.Raise();
    Hit();
    EXPECT_EQ(effect->CurrentIntensity(), 1) << "the restart counts levels from 1 again";
    EXPECT_EQ(effect->slimeImageFront->material->name, "GhostSplash");
}

TEST_F(SlimeTest, WipingCleansUnderTheStrokeAndFadesTheSlimeOutBelowTheThreshold) {
    Build();
    Hit();
    // Wiping counts only while slime is active, and one hit is enough: 50 of 220 cells is 22.7 %,
    // above the 20 % of level 1.
    ASSERT_TRUE(effect->ActiveSlime());
    // Strokes over rows 1, 4 and 7 of the splash (stamps 37.8 px apart clean the cell under each stamp).
    Script()
        .Stroke({{20, 80}, {250, 80}}, 12)
        .Wait(2)
        .Stroke({{20, 240}, {250, 240}}, 12)
        .Wait(2)
        .Stroke({{20, 400}, {250, 400}}, 12);
    bool wipeSounded = false;
    // The sound is looked at after each frame, because it plays only while the finger moves and
    // may be over when the strokes are.
    while (Script().PendingFrames() > 0) {
        StepFrames(1);
        if (manager->audioSource->IsPlaying()) {
            wipeSounded = true;
            EXPECT_GE(manager->audioSource->GetPitch(), 0.95f);
            EXPECT_LE(manager->audioSource->GetPitch(), 1.05f);
        }
    }
    EXPECT_TRUE(wipeSounded);
    // The strokes at 80, 240 and 400 pixels fall in rows 1, 4 and 7 (80 / 54 is 1.5). Stamps 37.8
    // apart cannot skip a 54 pixel cell, so up to 15 of the 50 cells go, leaving about 35. The
    // limit is 0.2 x 220 = 44.
    EXPECT_LT(manager->DirtyCellCount(), 44) << "below 20 % of 220 cells";
    EXPECT_FALSE(manager->IsDirty(2, 1));
    EXPECT_FALSE(manager->IsDirty(2, 4));
    EXPECT_TRUE(manager->IsDirty(2, 2)) << "only the cells under the stamps are cleaned";
    // The extra parentheses are needed: the macro would otherwise take the comma inside the braces
    // as a separator between its arguments.
    EXPECT_EQ(announced, (std::vector<bool>{true, false})) << "the fade-out announces the clearing at once";
    EXPECT_TRUE(effect->ActiveSlime()) << "wiping goes on during the 1.5 s fade";

    StepSeconds(1.6f);
    EXPECT_FALSE(effect->ActiveSlime());
    // Rows the finger never touched, such as row 2, are clean now as well, so the end of the fade
    // cleans the splash's whole area.
    EXPECT_EQ(DirtyIn(0, 5, 0, 10), 0) << "the faded splash's cells are cleaned";
    EXPECT_FLOAT_EQ(effect->slimeImageFront->GetAlpha(), 0.0f);
    // The end of the fade adds no second announcement to the one made when it began.
    EXPECT_EQ(announced.size(), 2u);
}

TEST_F(SlimeTest, AStillFingerStopsTheWipeSoundAndDeathLocksWiping) {
    Build();
    Hit();
    Script().Stroke({{20, 80}, {250, 80}}, 6);
    // Four of the stroke's six frames, so the finger is still moving when the sound is checked.
    StepFrames(4);
    ASSERT_TRUE(manager->audioSource->IsPlaying());
    Script().Clear();
    // A move step to the place where the finger already is: the touch goes on but covers no
    // distance. The rest of the stroke was cleared first, since it would keep drawing.
    Script().TouchFrame({{0, engine::TouchStepKind::Move, {250, 80}}});
    StepFrames(3);
    EXPECT_FALSE(manager->audioSource->IsPlaying()) << "a finger held still draws nothing";
    Script().Clear();
    StepFrames(2);

    Player::EventPlayerKilled.Raise();
    const int dirty = manager->DirtyCellCount();
    // Row 4 is still dirty from the splash, so this stroke would lower the count if wiping were
    // allowed. The 16 frames that follow outlast its 12.
    Script().Stroke({{20, 240}, {250, 240}}, 12);
    StepFrames(16);
    EXPECT_EQ(manager->DirtyCellCount(), dirty) << "no wiping after death";
    EXPECT_TRUE(manager->IsClearingLocked());
    EpisodeManager::EventEpisodeRestarted.Raise();
    EXPECT_FALSE(manager->IsClearingLocked());
}

TEST_F(SlimeTest, TheRestartClearsEveryCellAndAnnouncesOnce) {
    Build();
    Hit();
    Hit();
    Player::EventPlayerDamaged.Raise(1, false); // a third splash still animating in
    StepFrames(2);
    // Drops what the first two splashes announced, so that the list shows only what the restart
    // causes.
    announced.clear();

    EpisodeManager::EventEpisodeRestarted.Raise();
    EXPECT_EQ(manager->DirtyCellCount(), 0) << "dirt from earlier splashes elsewhere is gone too";
    EXPECT_EQ(announced, std::vector<bool>{false});
    EXPECT_FALSE(effect->ActiveSlime());
    EXPECT_FALSE(effect->IsAnimating());
    // This pixel lies in the level 2 splash, (270, 585) to (540, 1170), so the restart has to
    // clean the mask there too and not only the cells.
    EXPECT_EQ(manager->MaskTexture()->GetPixel(400, 1000), Color(0, 0, 1, 1));
    // Longer than the 0.25 s of animating in and the 1.5 s of fading out together, so a splash or
    // fade that survived the restart would have finished by now.
    StepSeconds(2.0f);
    EXPECT_EQ(manager->DirtyCellCount(), 0) << "no splash lands after the restart";
    EXPECT_EQ(announced, std::vector<bool>{false});

    Hit();
    EXPECT_EQ(manager->DirtyCellCount(), 50) << "the next level 1 counts only its own cells";
    EXPECT_EQ(announced, (std::vector<bool>{false, true}));
}

TEST_F(SlimeTest, AMissingThresholdIsReportedOnceAndTheNearestStandsIn) {
    // Two entries reach only as far as level 1, because entry 0 is not a level of its own.
    Build({100.0f, 20.0f});
    Hit();
    Hit(); // level 2 has no threshold of its own
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No clean percentage threshold for slime level 2"));
    // With 20 % standing in for level 2, the 110 dirty cells of 220 are 50 % and keep the slime
    // active.
    EXPECT_TRUE(effect->ActiveSlime());
}

} // namespace

namespace {

// The slime as the game scene places it: two hits slime the player, the tools and the music follow, and a
// finger drawn over the splash clears it again.
class SlimeSceneTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        _subscription = Slime2DScreenEffect::EventSlimeActivated.Add([this](bool on) { announced.push_back(on); });
    }
    void TearDown() override {
        Slime2DScreenEffect::EventSlimeActivated.Remove(_subscription);
        EngineTest::TearDown();
    }
    std::vector<bool> announced;

private:
    engine::EventToken _subscription{};
};

TEST_F(SlimeSceneTest, TwoHitsSlimeTheGameSceneAndAWipeClearsIt) {
    PlayerData::CurrentEpisodeFile("Episode Dummy Test");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
    StepSeconds(1.0f);
    auto* effect = engine::FindObjectOfType<Slime2DScreenEffect>();
    auto* manager = engine::FindObjectOfType<SlimeEffectManager>();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Slime")) << "the slime's content loads cleanly";
    EXPECT_FALSE(log.Contains(engine::LogType::Warning, "There is no key assigned to music part type"));

    Player::EventPlayerDamaged.Raise(1, false);
    StepSeconds(0.5f);
    EXPECT_TRUE(announced.empty()) << "the first splash stays under its level's threshold";
    Player::EventPlayerDamaged.Raise(1, false);
    StepSeconds(0.5f);
    ASSERT_EQ(announced, std::vector<bool>{true});
    ASSERT_NE(WeaponSelector::Instance, nullptr);
    EXPECT_TRUE(WeaponSelector::Instance->SlimeActive());
    // Gives the music time to change over to the slimed part before the clip is read.
    StepSeconds(1.0f);
    const auto* music = engine::FindObjectOfType<MusicManager>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->Source()->GetClip(), nullptr);
    EXPECT_EQ(music->Source()->GetClip()->name, "DummySlimed");

    // Sweep the splash that shows, row by row, as a player would.
    const engine::Rect r = manager->GetScreenCoordinates(effect->slimeImageFront->GetRectTransform());
    std::vector<Vector2> sweep;
    for (float y = r.y + 20.0f; y < r.yMax(); y += 100.0f) {
        // Each row adds two points, so the size is 0, 2, 4 and so on, and every second row runs
        // right to left. The finger then moves up along an edge between rows instead of cutting
        // back across the splash.
        const bool leftToRight = sweep.size() % 4 == 0;
        sweep.push_back({leftToRight ? r.x + 10.0f : r.xMax() - 10.0f, y});
        sweep.push_back({leftToRight ? r.xMax() - 10.0f : r.x + 10.0f, y});
    }
    Script().Stroke(sweep, 8);
    while (Script().PendingFrames() > 0)
        StepFrames(1);
    // The clearing is announced while the stroke is still being played, before the wait below lets
    // the fade finish.
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    EXPECT_FALSE(WeaponSelector::Instance->SlimeActive());
    StepSeconds(2.0f);
    EXPECT_FALSE(effect->ActiveSlime());
}

} // namespace
