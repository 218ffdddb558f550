#pragma once
// Rig constraints as the game drives them: weights and sources that a rig solver would read. No pose is solved
// here; the game moves aim targets and sets weights, and tests read them back.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Transform;

struct WeightedTransform {
    Ref<Transform> transform;
    float weight = 1.0f;
    static void Describe(TypeBuilder<WeightedTransform>& t);
};

// Turns `constrainedObject` towards its weighted sources (source 0 is the aim target), by `weight`.
class MultiAimConstraint : public Component {
    NAURO_TYPE(MultiAimConstraint, Component)
public:
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sourceObjects;
    static void Describe(TypeBuilder<MultiAimConstraint>& t);

    float weight = 1.0f;

    float GetWeight() const { return weight; }
    void SetWeight(float w); // clamped to [0, 1]
    Transform* GetSource(int index) const;
    float GetSourceWeight(int index) const;
    void SetSourceWeight(int index, float w);
};

// Spreads a twist from `root` to `tip` along the chain between them, by `weight`.
class TwistChainConstraint : public Component {
    NAURO_TYPE(TwistChainConstraint, Component)
public:
    Ref<Transform> root;
    Ref<Transform> tip;
    float weight = 1.0f;
    static void Describe(TypeBuilder<TwistChainConstraint>& t);

    float GetWeight() const { return weight; }
    void SetWeight(float w);
};

// Would point its own object at the weighted average of its sources while active.
class LookAtConstraint : public Component {
    NAURO_TYPE(LookAtConstraint, Component)
public:
    bool constraintActive = false;
    float weight = 1.0f;
    std::vector<WeightedTransform> sources;
    static void Describe(TypeBuilder<LookAtConstraint>& t);

    int GetSourceCount() const { return static_cast<int>(sources.size()); }
    // Source `index`; an index past the end yields an empty source.
    WeightedTransform GetSource(int index) const;
    // Sets source `index`, adding empty sources up to it when the list is shorter.
    void SetSource(int index, const WeightedTransform& source);
    int AddSource(const WeightedTransform& source);
    void SetWeight(float w);
};

} // namespace engine
