/*
 * Draws random numbers through one installed source, which the static Random calls look up anew
 * each time. RandomStream computes its draws from four state words that Seed fills; ScriptedRandom
 * pops them from two queues instead. Both keep results within the asked bounds, so callers need
 * not know which one is installed. Nothing here locks.
 */
#include "engine/util/Random.h"

#include <algorithm>
#include <string>

#include "engine/util/Format.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// k must lie in 1..31, since shifting a 32-bit value by 32 is undefined.
std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix32: spreads a 32-bit seed over the state words, so nearby seeds give unrelated streams
// and the state is never all zero.
std::uint32_t SplitMix(std::uint32_t& x) {
    // x is the caller's variable and moves on with each call, which is how repeated calls give
    // different words.
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

// Both ends included, either order; guards against the rounding of lo + (hi - lo) * t.
float Between(float a, float b, float t) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return std::clamp(a + (b - a) * t, lo, hi);
}

std::unique_ptr<RandomSource>& Installed() {
    static std::unique_ptr<RandomSource> source = std::make_unique<RandomStream>(Random::kDefaultSeed);
    return source;
}

}  // namespace

RandomStream::RandomStream(std::uint32_t seed) {
    Seed(seed);
}

void RandomStream::Seed(std::uint32_t seed) {
    // SplitMix advances the local copy of seed, so each word gets its own value and the whole
    // state depends on the seed alone.
    for (auto& word : state)
        word = SplitMix(seed);
    // The generator only shifts, rotates and xors its state, so from four zero words it would
    // return 0 forever.
    if (state[0] == 0 && state[1] == 0 && state[2] == 0 && state[3] == 0) state[0] = 1;
}

std::uint32_t RandomStream::NextUInt() {
    // The output comes from the state before the step. The order of the updates below defines the
    // sequence, so reordering them changes what every seed yields.
    const std::uint32_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 11);
    return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // The high 32 bits of the product are the offset into the span. For Range(10, 16) the span is
    // 6, and a draw of 0xC0000000 gives 4.5 * 2^32, so offset 4 and result 14.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    if (static_cast<std::uint32_t>(product) < span) {
        // This is 2^32 mod span, the number of low words to reject so that each offset is equally
        // likely. For span 6 it is 4, so low words 0 to 3 draw again. It is always below span, so
        // the outer test skips the division for most small spans.
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
        }
    }
    // The sum is made in 64 bits because the offset alone can exceed the int range when the bounds
    // are far apart.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return Between(minInclusive, maxInclusive, Value());
}

float RandomStream::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both 0 and 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

ScriptedRandom::ScriptedRandom(std::initializer_list<int> intValues, std::initializer_list<float> floatValues)
    : ints(intValues), floats(floatValues) {}

void ScriptedRandom::PushInt(int value) {
    ints.push_back(value);
}

void ScriptedRandom::PushFloat(float value) {
    floats.push_back(value);
}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
    if (ints.empty()) {
        Log::Debug("random: scripted int queue is empty; Range(" + std::to_string(minInclusive) + ", " +
                   std::to_string(maxExclusive) + ") gives " + std::to_string(minInclusive));
        return minInclusive;
    }
    const int value = ints.front();
    ints.pop_front();
    // Checked after the pop, so an empty range still uses up its scripted value, and before the
    // clamp, which needs its lower bound not above its upper.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::clamp(value, minInclusive, maxExclusive - 1);
}

float ScriptedRandom::Range(float minInclusive, float maxInclusive) {
    const float value = PopFloat(minInclusive, "Range");
    return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float ScriptedRandom::Value() {
    return std::clamp(PopFloat(0.0f, "Value"), 0.0f, 1.0f);
}

float ScriptedRandom::PopFloat(float fallback, const char* call) {
    if (floats.empty()) {
        Log::Debug(std::string("random: scripted float queue is empty; ") + call + " gives " +
                   FormatGeneral(fallback));
        return fallback;
    }
    const float value = floats.front();
    floats.pop_front();
    return value;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Source().Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return Source().Range(minInclusive, maxInclusive);
}

float Random::value() {
    return Source().Value();
}

void Random::InitState(std::uint32_t seed) {
    if (auto* stream = dynamic_cast<RandomStream*>(Installed().get())) stream->Seed(seed);
}

void Random::Install(std::unique_ptr<RandomSource> source) {
    if (!source) {
        Reset();
        return;
    }
    // The old source is destroyed here, so a reference taken earlier from Source() dangles.
    Installed() = std::move(source);
}

void Random::Reset() {
    Installed() = std::make_unique<RandomStream>(kDefaultSeed);
}

RandomSource& Random::Source() {
    return *Installed();
}

}  // namespace engine
