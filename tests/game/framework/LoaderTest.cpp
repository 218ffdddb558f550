/*
 * Runs Loader through scene changes on three small test scenes and watches its progress, its scene
 * bookkeeping and its two events. The usual path is ChangeScene, which adds the loading scene on
 * top of the current one, then Load, which brings in the target, and finally LoadingComplete,
 * which the caller must make itself. Work advances only as frames are stepped, so the tests can
 * look at states in the middle of a load. A subclass with hooks that stay unfinished covers the
 * optional waiting before and after the load.
 */
#include <gtest/gtest.h>

#include "device/prefs/Prefs.h"
#include "game/framework/Loader.h"
#include "support/EngineTest.h"

namespace {

// Hooks that report their work only when the test says so.
class SlowHooksLoader : public Loader {
    NAURO_TYPE(SlowHooksLoader, Loader)
public:
    int preCalls = 0;
    int postCalls = 0;
    void PreSceneLoading() override { ++preCalls; }
    void PostSceneLoading() override { ++postCalls; }
    // Sets the flag that the loader waits on when loading checks are in use. Until a test calls
    // this, the pre-load hook has been started but counts as unfinished.
    void ReportPre() { _preloadingDone = true; }
    void ReportPost() { _postloadingDone = true; }
};

// Build order of the test scenes: Start 0, Loading 1, Target 2.
constexpr int kStart = 0, kLoading = 1, kTarget = 2;

class LoaderTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
        Resources::SetRoot(nauro::test::TestContentRoot() + "/Framework");
        // Every test begins in Start, so the loader reads build index 0 as its current scene
        // unless the test loads another one first.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
        _tokens[0] = Loader::EventStartLoading.Add([this] { ++started; });
        _tokens[1] = Loader::EventLoadingComplete.Add([this] { ++completed; });
    }
    void TearDown() override {
        Loader::EventStartLoading.Remove(_tokens[0]);
        Loader::EventLoadingComplete.Remove(_tokens[1]);
        EngineTest::TearDown();
    }
    // The loader is kept across scene loads because the target replaces the loaded scenes, and the
    // loader would otherwise go with them in the middle of its own work.
    template <class T = Loader>
    T& Make() {
        GameObject* go = GameObject::Create("Loader");
        engine::DontDestroyOnLoad(go);
        T& loader = *go->AddComponent<T>();
        loader._loadingScene = kLoading;
        return loader;
    }
    static std::string Active() { return SceneManager::GetActiveScene().name; }

    int started = 0;
    int completed = 0;

private:
    int _tokens[2] = {};
};

TEST_F(LoaderTest, CreationStateAndTheCurrentSceneReadFromTheActiveScene) {
    Loader& loader = Make();
    EXPECT_EQ(Loader::Instance(), &loader);
    EXPECT_TRUE(loader.IsFirstLoading());
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_EQ(loader.LoadingProgress(), 0.0f);
    EXPECT_EQ(loader.CurrentScene(), kStart);
    loader.CurrentScene(kLoading);
    EXPECT_EQ(loader.CurrentScene(), kStart) << "the loading scene is never the current scene";
    loader.PreviousScene(kTarget);
    loader.PreviousScene(kLoading);
    EXPECT_EQ(loader.PreviousScene(), kTarget) << "a write naming the loading scene is ignored";
}

TEST_F(LoaderTest, AChangeAddsTheLoadingSceneAndTheLoadRunsTheProgressToOne) {
    Loader& loader = Make();
    // Seeded with a value other than kStart, so that reading kStart after the change shows that
    // ChangeScene recorded the scene being left.
    loader.PreviousScene(kTarget);
    loader.ChangeScene(kTarget);
    EXPECT_TRUE(loader.IsLoading());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(loader.PreviousScene(), kStart);
    EXPECT_EQ(loader.CurrentScene(), kTarget);
    StepFrames(2);
    ASSERT_NE(SceneManager::GetSceneByName("Loading"), nullptr) << "the loading scene is added";
    EXPECT_NE(SceneManager::GetSceneByName("Start"), nullptr) << "on top of the current one";

    loader.Load();
    std::vector<float> progress;
    // Samples the progress before each frame until it reaches 1. The limit of ten frames turns a
    // stuck load into a failed check instead of an endless loop.
    for (int i = 0; i < 10 && loader.LoadingProgress() < 1.0f; ++i) {
        progress.push_back(loader.LoadingProgress());
        StepFrames(1);
    }
    ASSERT_EQ(loader.LoadingProgress(), 1.0f);
    EXPECT_EQ(Active(), "Target");
    EXPECT_EQ(SceneManager::GetSceneByName("Loading"), nullptr) << "the target replaces the loaded scenes";
    for (float p : progress) {
        EXPECT_LE(p, 0.99f);
        EXPECT_LE(p, 0.25f) << "from 0 the progress moves a quarter of the load's";
    }
    // With the load reporting 0.45, one step from 0 covers a quarter of the way: 0.25 * 0.45 =
    // 0.1125. This is the last sample below 1, so the next frame went straight to 1.
    EXPECT_FLOAT_EQ(progress.back(), 0.25f * 0.45f) << "a quarter of the half-done load";
    EXPECT_EQ(completed, 0) << "completion is the scene content's call";
    EXPECT_TRUE(loader.IsLoading());

    loader.LoadingComplete();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_FALSE(loader.IsFirstLoading());
}

TEST_F(LoaderTest, ChangingSceneFromTheLoadingSceneKeepsThePreviousScene) {
    // Starting inside the loading scene means there is no real scene to leave, so ChangeScene must
    // keep kTarget as the previous scene instead of recording the loading scene.
    SceneManager::LoadSceneNow("Loading");
    Loader& loader = Make();
    loader.PreviousScene(kTarget);
    loader.CurrentScene(kLoading);
    loader.ChangeScene(kStart);
    EXPECT_EQ(loader.PreviousScene(), kTarget);
    EXPECT_EQ(loader.CurrentScene(), kStart);
}

TEST_F(LoaderTest, ASecondLoadDuringALoadNeverReportsCompletionBeforeTheSceneIsIn) {
    Loader& loader = Make();
    loader.ChangeScene(kTarget);
    StepFrames(1);
    loader.Load();
    StepFrames(1);
    ASSERT_NE(Active(), "Target");
    // Calls Load again while the first load is still running. The restart must neither report 1
    // early nor load the target a second time, which the scene count at the end confirms.
    loader.Load();
    EXPECT_LT(loader.LoadingProgress(), 1.0f) << "the restarted routine follows the running load";
    while (Active() != "Target") {
        EXPECT_LT(loader.LoadingProgress(), 1.0f);
        StepFrames(1);
    }
    StepFrames(1);
    EXPECT_EQ(loader.LoadingProgress(), 1.0f);
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "the target was loaded once";
}

TEST_F(LoaderTest, LoadingChecksWaitForEachHookToReport) {
    auto& loader = Make<SlowHooksLoader>();
    loader.UseLoadingChecks(true);
    loader.ChangeScene(kTarget);
    loader.Load();
    // Five frames are enough for a whole load, as the test without checks shows, so a target that
    // is still not active means the loader is waiting.
    StepFrames(5);
    EXPECT_EQ(loader.preCalls, 1);
    EXPECT_NE(Active(), "Target") << "the load waits for the pre-load hook";
    loader.ReportPre();
    StepFrames(5);
    EXPECT_EQ(Active(), "Target");
    EXPECT_EQ(loader.postCalls, 1);
    EXPECT_LT(loader.LoadingProgress(), 1.0f) << "and then for the post-load hook";
    loader.ReportPost();
    StepFrames(1);
    EXPECT_EQ(loader.LoadingProgress(), 1.0f);
}

TEST_F(LoaderTest, WithoutChecksTheHooksAreNotWaitedFor) {
    auto& loader = Make<SlowHooksLoader>();
    // Neither hook reports here, so reaching 1 shows that the finished flags are ignored unless
    // loading checks are turned on.
    loader.ChangeScene(kTarget);
    loader.Load();
    StepFrames(5);
    EXPECT_EQ(Active(), "Target");
    EXPECT_EQ(loader.LoadingProgress(), 1.0f);
}

} // namespace
