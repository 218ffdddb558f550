#pragma once
// The on-screen panel of AR and scene measurements for developers on the device; which labels show is chosen
// by the stored debug-info type. Development builds only: elsewhere it removes its object when created.
#include "engine/ar/ARSessionOrigin.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/Prelude.h"
#include "game/saves/PlayerData.h"

class Enemy;
class Player;

class Debug_Main : public engine::Component {
    NAURO_TYPE(Debug_Main, engine::Component)
public:
    // The last one created.
    static inline Ref<Debug_Main> Instance;

    Ref<engine::ui::Canvas> debugCanvas;
    Ref<engine::ui::Text> scanningArea;
    Ref<engine::ui::Text> groundPlaneHeight;
    Ref<engine::ui::Text> playerHeight;
    Ref<engine::ui::Text> playerWorldPos;
    Ref<engine::ui::Text> enemyHeight;
    Ref<engine::ui::Text> enemyWorldPos;
    Ref<engine::ui::Text> distanceToEnemy;
    Ref<engine::ui::Text> puzzleHeight;
    Ref<engine::ui::Text> puzzleWinTrigger;
    Ref<engine::ui::Text> trapHeight;
    Ref<engine::ui::Text> shadowsPlaneHeight;
    Ref<engine::ui::Text> arSessionOriginHeight;
    Ref<engine::ui::Text> arSessionNotTrackingReason;

    static void Describe(TypeBuilder<Debug_Main>& t);

    // Stores the type and shows the labels it names.
    void SetDebugInfoType(PlayerData::E_DEBUG_INFO debugInfoType);
    PlayerData::E_DEBUG_INFO DebugInfoType() const { return _debugInfoType; }
    // The panel's own cached enemy, found by type when missing.
    Enemy* GetEnemy();

    // "(x.xx, y.yy, z.zz)": how the panel writes positions.
    static std::string VectorText(const Vector3& v);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Ref<engine::ar::ARSessionOrigin> _arSessionOrigin;
    PlayerData::E_DEBUG_INFO _debugInfoType = PlayerData::E_DEBUG_INFO::ALL;
    Ref<Player> _player;
    Ref<Enemy> _enemy;
};
