#pragma once
// The vision goggles of the statue puzzle: put on the face through an animation, they swap their model for a
// full-screen vision effect and tell the statue pieces that the vision is on or off. Shown and hidden by the
// tool selector; they glide after their hand reference.
#include "engine/anim/StateMachineBehaviour.h"
#include "game/Prelude.h"

namespace engine {
class Animator;
}

class LumoGoggles : public engine::Component {
    NAURO_TYPE(LumoGoggles, engine::Component)
public:
    static constexpr const char* _ANIM_EQUIP_PARAM = "Equip";

    static inline Event<> EventLumoGogglesVisionEnabled;
    static inline Event<> EventLumoGogglesVisionDisabled;
    // True from vision on to vision off; the statue pieces refuse interaction while it is false.
    static bool LumoVisionActive() { return _lumoVisionActive; }

    Ref<GameObject> lumoGogglesModel;
    Ref<GameObject> lumoGogglesVisionFX;
    CallbackList lumoGogglesVisionEnabledAction;
    CallbackList lumoGogglesVisionDisabledAction;

    static void Describe(engine::TypeBuilder<LumoGoggles>& t);

    void Show();
    // Deactivates the goggles at once; vision still on is turned off first.
    void Hide();
    void EquipInFace();
    void UnequipFromFace();
    void EnableLumoGogglesVision();
    void DisableLumoGogglesVision();
    bool IsLumoGoggleVisionActive() const;
    Vector3 FollowRefInitLocalPos() const { return _lumoGogglesFollowRefInitLocalPos; }

    void HandleStateEnded(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandlePuzzleUnlocked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Prepare();

    static inline bool _lumoVisionActive = false;
    Vector3 _lumoGogglesFollowRefInitLocalPos{0.0f};
    Ref<Transform> _lumoGogglesFollowRef;
    Ref<engine::Animator> _animator;
    bool _prepared = false;
    Subscriptions _subs{this};
};
