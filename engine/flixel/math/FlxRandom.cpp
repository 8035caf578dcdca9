/*
 * Draws numbers, weighted indexes and colours from one seeded sequence. The ranged draws take
 * their value from unit(), which advances currentSeed_ through next(), so the number and order of
 * calls decide later results.
 */
#include "flixel/math/FlxRandom.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace {
// Caps the redraws in float_(); after that many, even an excluded value is returned.
constexpr int FLOAT_REDRAWS = 100;
}

FlxRandom::FlxRandom(std::optional<std::int64_t> seed) {
    if (seed)
        setInitialSeed(*seed);
    else
        resetInitialSeed();
}

// Zero or MODULUS as the state would make each later product 0 modulo MODULUS and freeze the
// sequence, so a seed of 0 or below becomes 1.
std::int64_t FlxRandom::boundSeed(std::int64_t seed) { return std::clamp<std::int64_t>(seed, 1, MODULUS - 1); }

void FlxRandom::setInitialSeed(std::int64_t seed) { initialSeed_ = currentSeed_ = boundSeed(seed); }

std::int64_t FlxRandom::resetInitialSeed() {
    std::random_device device;
    auto mixed = static_cast<std::uint64_t>(device()) ^
                 static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The remainder lies in 0 .. MODULUS - 2, and adding 1 moves it into the valid seed range.
    setInitialSeed(static_cast<std::int64_t>(mixed % static_cast<std::uint64_t>(MODULUS - 1)) + 1);
    return initialSeed_;
}

std::int64_t FlxRandom::next() {
    // The state is below 2^31 and the multiplier below 2^16, so the product fits in 64 bits.
    currentSeed_ = (currentSeed_ * MULTIPLIER) % MODULUS;
    return currentSeed_;
}

int FlxRandom::int_(int min, int max, const std::vector<int>* excludes) {
    // Returns without a draw, so the sequence does not advance, and excludes are not consulted.
    if (min == max) return min;
    std::int64_t low = std::min(min, max);
    std::int64_t high = std::max(min, max);
    // The excluded values inside the range, sorted and without repeats.
    std::vector<std::int64_t> skipped;
    if (excludes) {
        for (int value : *excludes)
            if (value >= low && value <= high) skipped.push_back(value);
        std::sort(skipped.begin(), skipped.end());
        skipped.erase(std::unique(skipped.begin(), skipped.end()), skipped.end());
    }
    std::int64_t allowed = high - low + 1 - static_cast<std::int64_t>(skipped.size());
    if (allowed <= 0) return static_cast<int>(low);
    // Draw among the allowed values only, then step over the excluded ones,
    // so a heavily excluded range costs one draw.
    auto pick = static_cast<std::int64_t>(std::floor(unit() * static_cast<double>(allowed)));
    pick = std::clamp<std::int64_t>(pick, 0, allowed - 1);
    std::int64_t value = low + pick;
    // Needs ascending order. For 1 to 5 without 2 and 4, allowed is 3; pick 2 starts at 3, passes
    // 2 to become 4, then passes 4 to become 5.
    for (std::int64_t skip : skipped)
        if (skip <= value) ++value;
    return static_cast<int>(value);
}

double FlxRandom::float_(double min, double max, const std::vector<double>* excludes) {
    if (min == max) return min;
    double low = std::min(min, max);
    double high = std::max(min, max);
    double value = low + unit() * (high - low);
    if (!excludes || excludes->empty()) return value;
    for (int tries = 0; tries < FLOAT_REDRAWS; ++tries) {
        if (std::find(excludes->begin(), excludes->end(), value) == excludes->end()) break;
        value = low + unit() * (high - low);
    }
    return value;
}

int FlxRandom::weightedPick(const std::vector<double>& weights) {
    double total = 0;
    for (double weight : weights)
        if (weight > 0) total += weight;
    if (!(total > 0)) return 0;
    // With weights 1, 0, 3 a roll of 2.5 is not below 1, drops to 1.5, skips the zero and lands on
    // index 2.
    double roll = float_(0, total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] > 0)) continue;
        if (roll < weights[i]) return static_cast<int>(i);
        roll -= weights[i];
    }
    // Rounding left the roll past the end: the last weighted entry.
    for (std::size_t i = weights.size(); i-- > 0;)
        if (weights[i] > 0) return static_cast<int>(i);
    return 0;
}

std::uint32_t FlxRandom::color() {
    auto channel = [this] { return static_cast<std::uint32_t>(int_(0, 255)); };
    // Separate declarators run left to right; drawing inside one combined expression would leave
    // the channel order unspecified.
    std::uint32_t r = channel(), g = channel(), b = channel();
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
