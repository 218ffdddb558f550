/*
 * Keeps two lists of raw pointers, and each item stores its own slot in _systemIndex, so enabling
 * and removing need no search. Removal empties the slot, and Sweep later closes the gaps and
 * renumbers the items in their old order. While OnAnimate is stepping, sweeping waits until both
 * lists are done, so positions hold still under the loops.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

template <class T>
void AnimatorSystem::Add(std::vector<T*>& list, T& item, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void AnimatorSystem::Remove(std::vector<T*>& list, T& item, int& index) {
    // An index of -1, or one whose slot holds another item, is ignored, so removing twice does
    // nothing.
    if (index < 0 || static_cast<size_t>(index) >= list.size() || list[static_cast<size_t>(index)] != &item) return;
    list[static_cast<size_t>(index)] = nullptr; // swept after the pass: removal while stepping is safe
    index = -1;
    _dirty = true;
    if (!_stepping) Sweep(list);
}

template <class T>
void AnimatorSystem::Sweep(std::vector<T*>& list) {
    // Compacts in place and keeps the order: [a, null, c] becomes [a, c], and c's index goes from
    // 2 to 1.
    size_t w = 0;
    for (T* item : list)
        if (item) {
            item->_systemIndex = static_cast<int>(w);
            list[w++] = item;
        }
    list.resize(w);
}

void AnimatorSystem::Register(Animator& animator) { Add(_animators, animator, animator._systemIndex); }
void AnimatorSystem::Unregister(Animator& animator) { Remove(_animators, animator, animator._systemIndex); }
void AnimatorSystem::Register(Animation& animation) { Add(_animations, animation, animation._systemIndex); }
void AnimatorSystem::Unregister(Animation& animation) { Remove(_animations, animation, animation._systemIndex); }

int AnimatorSystem::AnimatorCount() const {
    // Emptied slots can linger during a pass, so the list's size would count too many.
    return static_cast<int>(std::count_if(_animators.begin(), _animators.end(), [](auto* a) { return a; }));
}

void AnimatorSystem::OnAnimate() {
    _stepping = true;
    // Animators enabled during the pass start stepping in the next frame.
    const size_t count = _animators.size();
    // Indexed, not iterated: a step may register items and make the vector reallocate.
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = _animators[i])
            a->Step(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    // Taken after the animators ran, so a legacy player enabled by one of them still steps this
    // frame.
    const size_t legacy = _animations.size();
    for (size_t i = 0; i < legacy; ++i)
        if (Animation* a = _animations[i]) a->Step(Time::deltaTime);
    _stepping = false;
    if (_dirty) {
        _dirty = false;
        Sweep(_animators);
        Sweep(_animations);
    }
}

} // namespace engine
