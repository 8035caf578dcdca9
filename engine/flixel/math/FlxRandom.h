#pragma once
// A seedable random generator (the minimal-standard multiplicative
// congruential generator): the same seed always gives the same sequence.
// All range arithmetic runs in 64 bits, so ranges up to the full 32-bit span
// never overflow.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "flixel/math/FlxMath.h"

class FlxRandom : public Object {
public:
    // Seeds are kept in 1 .. MODULUS - 1.
    static constexpr std::int64_t MODULUS = 2147483647;
    static constexpr std::int64_t MULTIPLIER = 48271;

    // Without a seed, starts from a fresh unpredictable one.
    explicit FlxRandom(std::optional<std::int64_t> seed = std::nullopt);

    // The seed the sequence started from; setting it restarts the sequence.
    std::int64_t initialSeed() const { return initialSeed_; }
    void setInitialSeed(std::int64_t seed);
    // The generator's state now; setting it continues from there.
    std::int64_t currentSeed() const { return currentSeed_; }
    void setCurrentSeed(std::int64_t seed) { currentSeed_ = boundSeed(seed); }
    // Picks a new unpredictable initial seed and returns it.
    std::int64_t resetInitialSeed();

    // A whole number in [min(min, max), max(min, max)], both included, not in
    // excludes. min == max gives that value; when every value is excluded the
    // lower bound comes back.
    int int_(int min = 0, int max = FlxMath::MAX_VALUE_INT, const std::vector<int>* excludes = nullptr);
    int int_(int min, int max, const std::vector<int>& excludes) { return int_(min, max, &excludes); }
    // A number in [low, high). Excluded values are redrawn a bounded number
    // of times.
    double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
    double float_(double min, double max, const std::vector<double>& excludes) { return float_(min, max, &excludes); }
    // True with `chance` percent.
    bool bool_(double chance = 50) { return float_(0, 100) < chance; }
    // 1 with `chance` percent, else -1.
    int sign(double chance = 50) { return bool_(chance) ? 1 : -1; }

    // An index drawn with the given relative weights (0 for no weights).
    int weightedPick(const std::vector<double>& weights);

    // A uniform (or weighted) element of items[start..end] (end included,
    // default the last); a default T (null) for an empty range.
    template <class T>
    T getObject(const std::vector<T>& items, const std::vector<double>* weights = nullptr, int start = 0,
                std::optional<int> end = std::nullopt) {
        if (items.empty()) return T{};
        int last = static_cast<int>(items.size()) - 1;
        int from = std::clamp(start, 0, last);
        int to = std::clamp(end.value_or(last), 0, last);
        if (from > to) std::swap(from, to);
        if (weights) {
            std::vector<double> slice;
            for (int i = from; i <= to; ++i) slice.push_back(i < static_cast<int>(weights->size()) ? (*weights)[i] : 0);
            return items[from + weightedPick(slice)];
        }
        return items[int_(from, to)];
    }

    // Fisher-Yates shuffle in place.
    template <class T>
    void shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[int_(0, i)]);
    }

    // An opaque colour with random channels.
    std::uint32_t color();

private:
    static std::int64_t boundSeed(std::int64_t seed);
    // Advances the generator; a value in [1, MODULUS - 1].
    std::int64_t next();
    // A number in (0, 1).
    double unit() { return static_cast<double>(next()) / static_cast<double>(MODULUS); }

    std::int64_t initialSeed_ = 1;
    std::int64_t currentSeed_ = 1;
};
