/*
 * Holds the constraints' stored settings and their bounds checks. Describe registers the members
 * themselves, while the weight setters clamp to [0, 1], so a weight written straight into a field
 * keeps its value. Source getters answer a bad index with null or an empty source of weight 0
 * instead of failing.
 */
#include "engine/anim/RigConstraints.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

void WeightedTransform::Describe(TypeBuilder<WeightedTransform>& t) {
    t.Field("transform", &WeightedTransform::transform).Field("weight", &WeightedTransform::weight);
}

void MultiAimConstraint::Describe(TypeBuilder<MultiAimConstraint>& t) {
    t.Field("weight", &MultiAimConstraint::weight)
        .Field("constrainedObject", &MultiAimConstraint::constrainedObject)
        .Field("sourceObjects", &MultiAimConstraint::sourceObjects);
}

void MultiAimConstraint::SetWeight(float w) { weight = std::clamp(w, 0.0f, 1.0f); }

Transform* MultiAimConstraint::GetSource(int index) const {
    return index >= 0 && index < static_cast<int>(sourceObjects.size())
               ? sourceObjects[static_cast<size_t>(index)].transform.Get()
               : nullptr;
}

float MultiAimConstraint::GetSourceWeight(int index) const {
    return index >= 0 && index < static_cast<int>(sourceObjects.size())
               ? sourceObjects[static_cast<size_t>(index)].weight
               : 0.0f;
}

// A bad index is ignored and the list does not grow, unlike LookAtConstraint::SetSource.
void MultiAimConstraint::SetSourceWeight(int index, float w) {
    if (index >= 0 && index < static_cast<int>(sourceObjects.size()))
        sourceObjects[static_cast<size_t>(index)].weight = std::clamp(w, 0.0f, 1.0f);
}

void TwistChainConstraint::Describe(TypeBuilder<TwistChainConstraint>& t) {
    t.Field("root", &TwistChainConstraint::root)
        .Field("tip", &TwistChainConstraint::tip)
        .Field("weight", &TwistChainConstraint::weight);
}

void TwistChainConstraint::SetWeight(float w) { weight = std::clamp(w, 0.0f, 1.0f); }

void LookAtConstraint::Describe(TypeBuilder<LookAtConstraint>& t) {
    t.Field("constraintActive", &LookAtConstraint::constraintActive)
        .Field("weight", &LookAtConstraint::weight)
        .Field("sources", &LookAtConstraint::sources);
}

WeightedTransform LookAtConstraint::GetSource(int index) const {
    // The weight is given as 0 because a default WeightedTransform has weight 1 and would look
    // like a full source.
    return index >= 0 && index < GetSourceCount() ? sources[static_cast<size_t>(index)] : WeightedTransform{{}, 0.0f};
}

void LookAtConstraint::SetSource(int index, const WeightedTransform& source) {
    if (index < 0) return;
    // With two sources, setting index 4 grows the list to five: 2 and 3 stay empty with weight 0,
    // and 4 takes the source. The source's weight is stored unclamped.
    if (index >= GetSourceCount()) sources.resize(static_cast<size_t>(index) + 1, WeightedTransform{{}, 0.0f});
    sources[static_cast<size_t>(index)] = source;
}

int LookAtConstraint::AddSource(const WeightedTransform& source) {
    sources.push_back(source);
    // The index returned is the one to pass to GetSource and SetSource.
    return GetSourceCount() - 1;
}

void LookAtConstraint::SetWeight(float w) { weight = std::clamp(w, 0.0f, 1.0f); }

} // namespace engine
