#include "engine/math/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// SplitMix64 spreads a small seed over the whole state, so neighbouring seeds give unrelated streams.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void RandomGenerator::InitState(std::uint32_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x), b = SplitMix64(x);
    _state = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
              static_cast<std::uint32_t>(b >> 32)};
    // An all-zero state would only ever produce zeros.
    if (_state[0] == 0 && _state[1] == 0 && _state[2] == 0 && _state[3] == 0) _state[0] = 1;
}

std::uint32_t RandomGenerator::NextUInt() {
    const std::uint32_t result = Rotl(_state[1] * 5u, 7) * 9u;
    const std::uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 11);
    return result;
}

float RandomGenerator::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both 0 and 1 reachable.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float RandomGenerator::Range(float min, float max) {
    const float u = value();
    // Weighted this way both ends come out exact; the clamp keeps rounding inside the range.
    const float r = u * max + (1.0f - u) * min;
    return std::clamp(r, std::fmin(min, max), std::fmax(min, max));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Reject the few values that would make the low results more likely than the high ones.
    const std::uint32_t threshold = (0u - span) % span;
    std::uint32_t r;
    do
        r = NextUInt();
    while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

Vector3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    // Uniform height and longitude are uniform on the sphere (the cylinder projection keeps area).
    const float z = Range(-1.0f, 1.0f);
    const float longitude = value() * 2.0f * Mathf::PI;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(longitude), r * std::sin(longitude), z};
}

Quaternion RandomGenerator::rotation() {
    // Shoemake's method: three uniform numbers give a uniform point on the unit 4-sphere.
    const float u1 = value(), u2 = value() * 2.0f * Mathf::PI, u3 = value() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

RandomGenerator& Random::Shared() {
    static RandomGenerator shared;
    return shared;
}

void Random::InitState(int seed) { Shared().InitState(static_cast<std::uint32_t>(seed)); }
float Random::value() { return Shared().value(); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
Vector3 Random::insideUnitSphere() { return Shared().insideUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Shared().insideUnitCircle(); }
Vector3 Random::onUnitSphere() { return Shared().onUnitSphere(); }
Quaternion Random::rotation() { return Shared().rotation(); }

} // namespace engine
