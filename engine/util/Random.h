#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>

namespace engine {

// A source of random draws with the usual game-engine semantics. Not thread-safe.
class RandomSource {
public:
    RandomSource() = default;
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;
    virtual ~RandomSource() = default;

    // An integer in [minInclusive, maxExclusive); returns minInclusive when maxExclusive <= minInclusive.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A float between the two bounds, both included; the bounds may come in either order.
    virtual float Range(float minInclusive, float maxInclusive) = 0;
    // A float in [0, 1], both ends included.
    virtual float Value() = 0;
};

// A seeded xoshiro128** generator: the same seed gives the same sequence on every run and machine.
class RandomStream final : public RandomSource {
public:
    explicit RandomStream(std::uint32_t seed);

    // Restarts the sequence of `seed`.
    void Seed(std::uint32_t seed);
    // The next raw 32-bit output.
    [[nodiscard]] std::uint32_t NextUInt();

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    float Value() override;

private:
    std::array<std::uint32_t, 4> state{};
};

// Hands out values given up front, for tests. Each Range(int, int) pops the next int, each
// Range(float, float) and Value() the next float, even when the range is empty. A popped value
// outside the asked range is clamped into it (ints into [min, max - 1], floats between the bounds,
// Value into [0, 1]). An empty queue gives the lower bound (0 for Value) and logs a debug line.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> ints, std::initializer_list<float> floats = {});

    // Appends one value to the int queue.
    void PushInt(int value);
    // Appends one value to the float queue.
    void PushFloat(float value);
    // Values not drawn yet.
    [[nodiscard]] std::size_t IntsLeft() const { return ints.size(); }
    [[nodiscard]] std::size_t FloatsLeft() const { return floats.size(); }

    int Range(int minInclusive, int maxExclusive) override;
    float Range(float minInclusive, float maxInclusive) override;
    float Value() override;

private:
    [[nodiscard]] float PopFloat(float fallback, const char* call);

    std::deque<int> ints;
    std::deque<float> floats;
};

// The engine's generator (the game's plain "random"): forwards to one installed source, by default a
// RandomStream seeded with kDefaultSeed. Main thread only. Callers ask each time, never cache Source().
class Random final {
public:
    static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;

    Random() = delete;

    // See RandomSource::Range(int, int): [minInclusive, maxExclusive).
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive);
    // See RandomSource::Range(float, float): both ends included.
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    // In [0, 1].
    [[nodiscard]] static float value();
    // Reseeds the engine's stream. An installed source that is not a RandomStream keeps its own
    // sequence (a scripted test stays scripted).
    static void InitState(std::uint32_t seed);
    // Replaces the source; a null source restores the default stream.
    static void Install(std::unique_ptr<RandomSource> source);
    // Back to a RandomStream seeded with kDefaultSeed.
    static void Reset();
    // The installed source.
    [[nodiscard]] static RandomSource& Source();
};

}  // namespace engine
