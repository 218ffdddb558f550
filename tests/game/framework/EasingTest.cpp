/*
 * Checks the easing curves of SystemManager against a table of precomputed values and then against
 * a list of edge cases. A row of the first table pairs an EEASE_TYPE value with its curve
 * function, and the loop samples that curve at t = 0, 0.5 and 1 both through EaseMethod and by a
 * direct call. Row order matters, because a row's index must equal the numeric value of its kind.
 * The edge results are already computed while their table is being built, so the last loop only
 * compares them.
 */
#include <gtest/gtest.h>

#include "game/framework/SystemManager.h"

namespace {

using K = EEASE_TYPE;
using Ease = float (*)(float, float, float);

// The expected values need not begin at 2 and end at 12. The exponential ease-in is off by 10 *
// 2^-10 = 0.009766 at t = 0 and so starts at 2.009766, while Punch swings around 0 and ignores the
// start value.
struct EaseRow {
    K kind;
    Ease single;
    float at0, atHalf, at1; // from 2 to 12
};

// Values of the curves from 2 to 12 (d = 10), worked out from the equations in double precision.
const EaseRow kRows[] = {
    {K::EASE_IN_QUAD, &SystemManager::EaseInQuad, 2.0f, 4.5f, 12.0f},
    {K::EASE_OUT_QUAD, &SystemManager::EaseOutQuad, 2.0f, 9.5f, 12.0f},
    {K::EASE_INOUT_QUAD, &SystemManager::EaseInOutQuad, 2.0f, 7.0f, 12.0f},
    {K::EASE_IN_CUBIC, &SystemManager::EaseInCubic, 2.0f, 3.25f, 12.0f},
    {K::EASE_OUT_CUBIC, &SystemManager::EaseOutCubic, 2.0f, 10.75f, 12.0f},
    {K::EASE_INOUT_CUBIC, &SystemManager::EaseInOutCubic, 2.0f, 7.0f, 12.0f},
    {K::EASE_IN_QUART, &SystemManager::EaseInQuart, 2.0f, 2.625f, 12.0f},
    {K::EASE_OUT_QUART, &SystemManager::EaseOutQuart, 2.0f, 11.375f, 12.0f},
    {K::EASE_INOUT_QUART, &SystemManager::EaseInOutQuart, 2.0f, 7.0f, 12.0f},
    {K::EASE_IN_QUINT, &SystemManager::EaseInQuint, 2.0f, 2.3125f, 12.0f},
    {K::EASE_OUT_QUINT, &SystemManager::EaseOutQuint, 2.0f, 11.6875f, 12.0f},
    {K::EASE_INOUT_QUINT, &SystemManager::EaseInOutQuint, 2.0f, 7.0f, 12.0f},
    {K::EASE_IN_SINE, &SystemManager::EaseInSine, 2.0f, 4.928932f, 12.0f},
    {K::EASE_OUT_SINE, &SystemManager::EaseOutSine, 2.0f, 9.071068f, 12.0f},
    {K::EASE_INOUT_SINE, &SystemManager::EaseInOutSine, 2.0f, 7.0f, 12.0f},
    {K::EASE_IN_EXPO, &SystemManager::EaseInExpo, 2.009766f, 2.3125f, 12.0f},
    {K::EASE_OUT_EXPO, &SystemManager::EaseOutExpo, 2.0f, 11.6875f, 11.990234f},
    {K::EASE_INOUT_EXPO, &SystemManager::EaseInOutExpo, 2.004883f, 7.0f, 11.995117f},
    {K::EASE_IN_CIRC, &SystemManager::EaseInCirc, 2.0f, 3.339746f, 12.0f},
    {K::EASE_OUT_CIRC, &SystemManager::EaseOutCirc, 2.0f, 10.660254f, 12.0f},
    {K::EASE_INOUT_CIRC, &SystemManager::EaseInOutCirc, 2.0f, 7.0f, 12.0f},
    {K::EASE_IN_BOUNCE, &SystemManager::EaseInBounce, 2.0f, 4.34375f, 12.0f},
    {K::EASE_OUT_BOUNCE, &SystemManager::EaseOutBounce, 2.0f, 9.65625f, 12.0f},
    {K::EASE_INOUT_BOUNCE, &SystemManager::EaseInOutBounce, 2.0f, 7.0f, 12.0f},
    {K::EASE_IN_BACK, &SystemManager::EaseInBack, 2.0f, 1.123025f, 12.0f},
    {K::EASE_OUT_BACK, &SystemManager::EaseOutBack, 2.0f, 12.876975f, 12.0f},
    {K::EASE_INOUT_BACK, &SystemManager::EaseInOutBack, 2.0f, 7.0f, 12.0f},
    {K::EASE_IN_ELASTIC, &SystemManager::EaseInElastic, 2.0f, 1.84375f, 12.0f},
    {K::EASE_OUT_ELASTIC, &SystemManager::EaseOutElastic, 2.0f, 12.15625f, 12.0f},
    {K::EASE_INOUT_ELASTIC, &SystemManager::EaseInOutElastic, 2.0f, 7.0f, 12.0f},
    {K::PUNCH, &SystemManager::Punch, 0.0f, -0.270633f, 0.0f},
    {K::LINEAR, &SystemManager::Linear, 2.0f, 7.0f, 12.0f},
    {K::SPRING, &SystemManager::Spring, 2.0f, 12.510158f, 12.0f},
};

// The exact flag picks strict equality for results that must hit a value precisely, and a
// tolerance of 1e-4 for those whose expected number is rounded.
struct EdgeRow {
    const char* what;
    float got;
    float expected;
    bool exact;
};

TEST(Easing, EveryKindAndEdgeCase) {
    // Kinds run from 0 to 32, so a new curve needs a new row and a new count here. The check is
    // fatal because the loop below would otherwise pass over a missing row unnoticed.
    ASSERT_EQ(std::size(kRows), 33u);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const EaseRow& row = kRows[i];
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(row.kind)));
        // Ties the table to the numbering of the enum. A kind inserted in the middle shifts the
        // later ones and fails here.
        EXPECT_EQ(static_cast<size_t>(row.kind), i);
        const float ts[] = {0.0f, 0.5f, 1.0f};
        const float expected[] = {row.at0, row.atHalf, row.at1};
        for (int j = 0; j < 3; ++j) {
            const float viaMethod = SystemManager::EaseMethod(row.kind, 2.0f, 12.0f, ts[j]);
            EXPECT_NEAR(viaMethod, expected[j], 1e-4f) << "t = " << ts[j];
            // Dispatching by kind must give the same float as the direct call, so no tolerance is
            // allowed. This also catches a kind wired to a neighbouring curve whose values happen
            // to lie close.
            EXPECT_EQ(viaMethod, row.single(2.0f, 12.0f, ts[j])) << "t = " << ts[j];
        }
    }

    // The circular rows expect the shorter way round, without wrapping the result. From 350 to 10
    // the short way is +20, so halfway is 360 and not 0; from 10 to 350 it is -20, so halfway is
    // 0. The in-bounce row follows from symmetry: its value at 0.3 is 1 minus the out-bounce value
    // at 0.7, or 1 - 0.930625 = 0.069375.
    const EdgeRow edges[] = {
        {"kind 32 is the spring", SystemManager::EaseMethod(static_cast<K>(32), 0.0f, 1.0f, 0.3f),
         SystemManager::Spring(0.0f, 1.0f, 0.3f), true},
        {"kind 33 gives 0", SystemManager::EaseMethod(static_cast<K>(33), 2.0f, 12.0f, 0.5f), 0.0f, true},
        {"a negative kind gives 0", SystemManager::EaseMethod(static_cast<K>(-1), 2.0f, 12.0f, 0.5f), 0.0f, true},
        {"punch is 0 at t = 0", SystemManager::Punch(5.0f, 9.0f, 0.0f), 0.0f, true},
        {"punch is 0 at t = 1", SystemManager::Punch(5.0f, 9.0f, 1.0f), 0.0f, true},
        {"punch does not add start", SystemManager::Punch(100.0f, 110.0f, 0.5f), -0.270633f, false},
        {"linear clamps above 1", SystemManager::Linear(3.0f, 8.0f, 1.5f), 8.0f, true},
        {"linear clamps below 0", SystemManager::Linear(3.0f, 8.0f, -0.5f), 3.0f, true},
        {"spring clamps above 1", SystemManager::Spring(3.0f, 8.0f, 1.5f), 8.0f, true},
        {"in-elastic ends exactly at end", SystemManager::EaseInElastic(0.3f, 7.7f, 1.0f), 7.7f, true},
        {"in-elastic starts exactly at start", SystemManager::EaseInElastic(0.3f, 7.7f, 0.0f), 0.3f, true},
        {"out-bounce ends exactly at end", SystemManager::EaseOutBounce(0.3f, 7.7f, 1.0f), 7.7f, true},
        {"in-out elastic ends exactly at end", SystemManager::EaseInOutElastic(0.3f, 7.7f, 1.0f), 7.7f, true},
        {"in-elastic between the ends", SystemManager::EaseInElastic(2.0f, 12.0f, 0.25f), 1.944757f, false},
        {"out-bounce second arc", SystemManager::EaseOutBounce(0.0f, 1.0f, 0.8f), 0.94f, false},
        {"out-bounce last arc", SystemManager::EaseOutBounce(0.0f, 1.0f, 0.95f), 0.984531f, false},
        {"in-bounce mirrors out-bounce", SystemManager::EaseInBounce(0.0f, 1.0f, 0.3f), 0.069375f, false},
        {"circular 350 to 10 goes through 360", SystemManager::CircularLinear(350.0f, 10.0f, 0.5f), 360.0f, false},
        {"circular 10 to 350 goes through 0", SystemManager::CircularLinear(10.0f, 350.0f, 0.5f), 0.0f, false},
        {"circular 0 to 90 is linear", SystemManager::CircularLinear(0.0f, 90.0f, 0.5f), 45.0f, false},
    };
    for (const EdgeRow& e : edges) {
        // Ends such as 0.3 and 7.7 have no exact float form, so start + (end - start) may land on
        // a neighbouring float. The strict rows therefore demand the end value itself.
        if (e.exact)
            EXPECT_EQ(e.got, e.expected) << e.what;
        else
            EXPECT_NEAR(e.got, e.expected, 1e-4f) << e.what;
    }
}

} // namespace
