#pragma once
// Seeded, deterministic random numbers: the same seed gives the same sequence on every run and platform, so
// tests and recorded runs replay exactly.
#include <array>
#include <cstdint>

#include "engine/math/Types.h"

namespace engine {

// One stream of random numbers (xoshiro128**: small state, fast, good quality). Usable as an instance where a
// system wants its own stream that other draws cannot disturb.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }

    // Restarts the stream; equal seeds give equal sequences.
    void InitState(std::uint32_t seed);
    // Raw 32 random bits.
    std::uint32_t NextUInt();

    // In [0, 1], both ends included.
    float value();
    // In [min, max], both ends included (the arguments may come in either order).
    float Range(float min, float max);
    // In [min, max), the top excluded; min when max <= min.
    int Range(int min, int max);
    // Uniform over the volume of the unit sphere.
    Vector3 insideUnitSphere();
    // Uniform over the area of the unit disc.
    Vector2 insideUnitCircle();
    // Uniform over the surface of the unit sphere (length 1).
    Vector3 onUnitSphere();
    // A uniformly distributed rotation.
    Quaternion rotation();

private:
    std::array<std::uint32_t, 4> _state{};
};

// The engine-wide stream, reseeded by the runner for each run and by tests. Main thread only.
struct Random {
    static void InitState(int seed);
    static float value();
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    // The shared stream itself, for code that takes a generator.
    static RandomGenerator& Shared();
};

} // namespace engine
