#pragma once
// Steps the enabled animators and legacy animation players in the animation phase of each frame, in the order
// they were enabled.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Animator;
class Animation;

class AnimatorSystem : public EngineSystem {
public:
    static AnimatorSystem& Current() { return Engine::Current().GetSystem<AnimatorSystem>(); }

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Register(Animation& animation);
    void Unregister(Animation& animation);
    int AnimatorCount() const;

    void OnAnimate() override;

private:
    template <class T>
    static void Add(std::vector<T*>& list, T& item, int& index);
    template <class T>
    void Remove(std::vector<T*>& list, T& item, int& index);
    template <class T>
    static void Sweep(std::vector<T*>& list);

    std::vector<Animator*> _animators;
    std::vector<Animation*> _animations;
    bool _stepping = false;
    bool _dirty = false;
};

} // namespace engine
