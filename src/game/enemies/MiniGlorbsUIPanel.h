#pragma once
// The horde battle's remaining-count counter on the HUD: "left/total" and a fill bar, one down for each kill of
// any enemy but its spawner; the spawner's own death removes the panel.
#include "game/Prelude.h"
#include "game/ui/ExtraUIPanel.h"

namespace engine::ui {
class Text;
class Image;
} // namespace engine::ui
class Enemy;
class MiniGlorbSpawnerEnemy;

class MiniGlorbsUIPanel : public ExtraUIPanel {
    NAURO_TYPE(MiniGlorbsUIPanel, ExtraUIPanel)
public:
    Ref<engine::ui::Text> glorbsCounterText;
    Ref<engine::ui::Text> glorbsCounterTextGlow;
    Ref<engine::ui::Image> fillBar;
    Ref<engine::ui::Image> fillBarGlow;
    Ref<MiniGlorbSpawnerEnemy> spawnerEnemy;

    static void Describe(TypeBuilder<MiniGlorbsUIPanel>& t);

    void HandleEnemyKilled(Enemy* enemy, int group);
    int CurrentGlorbs() const { return _currentGlorbs; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The spawner's initial health: the number the counter starts from.
    int Total() const;
    void Show();

    int _currentGlorbs = 0;
    Subscriptions _subs{this};
};
