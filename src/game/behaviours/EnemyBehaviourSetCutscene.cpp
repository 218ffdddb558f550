/*
 * One-shot nodes that act inside EnableBehaviour and switch themselves off at its end, so enabling
 * one again repeats its act. Two raise a static event with their authored value; the third starts
 * a routine on the enemy.
 */
#include "game/behaviours/EnemyBehaviourSetCutscene.h"

#include "game/enemies/Enemy.h"
#include "game/episodes/EpisodeStructure.h"

void EnemyBehaviourSetCutscene::Describe(TypeBuilder<EnemyBehaviourSetCutscene>& t) {
    t.Field("setCutsceneActive", &EnemyBehaviourSetCutscene::setCutsceneActive)
        .Field("executeOnActivation", &EnemyBehaviourSetCutscene::executeOnActivation);
}

void EnemyBehaviourSetCutscene::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    if (EventSetCutsceneActive.HasListeners()) EventSetCutsceneActive.Raise(setCutsceneActive);
    DisableBehaviour();
}

void EnemyBehaviourSetCutscene::OnEnable() {
    // Going through EnableBehaviour raises the event at each activation.
    if (executeOnActivation) EnableBehaviour();
}

void EnemyBehaviourStartSubepisode::Describe(TypeBuilder<EnemyBehaviourStartSubepisode>& t) {
    t.Field("subEpisode", &EnemyBehaviourStartSubepisode::subEpisode);
}

void EnemyBehaviourStartSubepisode::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    if (EventStartedSubepisode.HasListeners()) EventStartedSubepisode.Raise(subEpisode);
    DisableBehaviour();
}

void EnemyBehaviourActivateJumpscare::EnableBehaviour() {
    // The routine is started on the enemy, not on this node; without an enemy nothing starts.
    if (Enemy* enemy = _enemy.Get()) enemy->StartRoutine(enemy->JumpScareRoutine());
    DisableBehaviour();
}
