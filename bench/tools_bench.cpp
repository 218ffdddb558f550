// The hand tools' and the HUD meter's per-frame cost: the tool rack with the detector meter probing a monster
// card (wings, glow and signal pitch following it) and the rank meter counting, against the same rack with no
// tool in hand. A steady frame should allocate nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "device/common/DeviceFrame.h"
#include "device/prefs/Prefs.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "game/player/RankMeter.h"
#include "game/player/VeskMeter.h"
#include "game/player/WeaponSelector.h"
#include "game/puzzles/cards/ZenerCard.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Arg: 1 with the meter in hand and the rank meter shown, 0 with nothing in hand.
void BM_ToolsFrame(benchmark::State& state) {
    Debug::SetPrintEnabled(false);
    device::Prefs::UseInMemory();
    {
        Engine engine;
        device::AttachDeviceServices(engine);
        Resources::SetRoot(NAURO_GAME_CONTENT);
        LoadProjectSettings();
        GameObject* camObject = GameObject::Create("AR Camera");
        camObject->tag = "MainCamera";
        camObject->GetTransform().SetPosition(Vector3(0.0f, 1.5f, 0.0f));
        camObject->AddComponent<Camera>();
        const Template* rackTemplate = Resources::Load<Template>("Templates/Tools/WeaponRack");
        const Template* hudTemplate = Resources::Load<Template>("Templates/HUD/RankMeter");
        if (!rackTemplate || !hudTemplate) {
            state.SkipWithError("The weapon rack or the rank meter did not load.");
            return;
        }
        GameObject* rack = Instantiate(*rackTemplate, &camObject->GetTransform());
        auto* selector = rack->GetComponentInChildren<WeaponSelector>(true);
        auto* rank = Instantiate(*hudTemplate)->GetComponent<RankMeter>();
        GameObject* card = GameObject::Create("Monster Card");
        card->GetTransform().SetPosition(Vector3(0.0f, 1.5f, 2.0f));
        card->AddComponent<BoxCollider>()->size = Vector3(0.4f, 0.6f, 0.05f);
        card->AddComponent<ZenerCard>()->cardType = ZenerCard::E_CARD_TYPE::MONSTER;
        engine.StepFrame(kStep);
        if (state.range(0) != 0) {
            selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::VESK_METER);
            rank->SetGlorbMode(true);
            rank->GlorbKilled();
        }
        for (int i = 0; i < 120; ++i)
            engine.StepFrame(kStep);
        nauro::bench::AllocationScope allocs;
        for (auto _ : state)
            engine.StepFrame(kStep);
        state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    }
    Debug::SetPrintEnabled(true);
}
BENCHMARK(BM_ToolsFrame)->Arg(0)->Arg(1);

} // namespace
