/*
 * Keeps its own count of enemies left and redraws two copies of a label and a bar after each
 * change. The count is seeded once in Awake and from then on moves only with the kill event, heard
 * while the panel is enabled.
 */
#include "game/enemies/MiniGlorbsUIPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/MiniGlorbSpawnerEnemy.h"

void MiniGlorbsUIPanel::Describe(TypeBuilder<MiniGlorbsUIPanel>& t) {
    t.Field("glorbsCounterText", &MiniGlorbsUIPanel::glorbsCounterText)
        .Field("glorbsCounterTextGlow", &MiniGlorbsUIPanel::glorbsCounterTextGlow)
        .Field("fillBar", &MiniGlorbsUIPanel::fillBar)
        .Field("fillBarGlow", &MiniGlorbsUIPanel::fillBarGlow)
        .Field("spawnerEnemy", &MiniGlorbsUIPanel::spawnerEnemy);
}

// The setting, not the live value: the panel may be created before its spawner has woken.
int MiniGlorbsUIPanel::Total() const {
    const MiniGlorbSpawnerEnemy* spawner = spawnerEnemy.Get();
    return spawner ? spawner->initHealth : 0;
}

void MiniGlorbsUIPanel::Awake() {
    ExtraUIPanel::Awake();
    _currentGlorbs = Total();
    Show();
}

void MiniGlorbsUIPanel::OnEnable() { _subs.Add(Enemy::EventEnemyKilled, this, &MiniGlorbsUIPanel::HandleEnemyKilled); }

void MiniGlorbsUIPanel::OnDisable() { _subs.Clear(); }

void MiniGlorbsUIPanel::HandleEnemyKilled(Enemy* enemy, int) {
    // The spawner's death must be told apart before counting, since it removes the panel; a null
    // enemy falls through and counts as a kill.
    if (enemy && enemy == spawnerEnemy.Get()) {
        engine::Destroy(&GetGameObject());
        return;
    }
    --_currentGlorbs;
    Show();
}

void MiniGlorbsUIPanel::Show() {
    const int total = Total();
    const std::string text = std::to_string(_currentGlorbs) + "/" + std::to_string(total);
    // The casts matter: 25 of 100 fills 0.25, where integer division would give 0. A total of 0,
    // as without a spawner, gives an empty bar.
    const float fill = total != 0 ? static_cast<float>(_currentGlorbs) / static_cast<float>(total) : 0.0f;
    for (engine::ui::Text* label : {glorbsCounterText.Get(), glorbsCounterTextGlow.Get()})
        if (label) label->SetText(text);
    for (engine::ui::Image* bar : {fillBar.Get(), fillBarGlow.Get()})
        if (bar) bar->SetFillAmount(fill);
}
