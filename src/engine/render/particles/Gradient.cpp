/*
 * Evaluates a gradient as two independent tracks, one for colour and one for opacity. The
 * constructor sorts both once, and Bracket relies on that order to find the keys that Evaluate
 * blends. An empty track leaves its channels at 1.
 */
#include "engine/render/particles/Gradient.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so keys sharing a time keep their given order: two inner keys at 0.5 make a hard
    // step from the first to the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

template <class Key>
struct Span {
    const Key* from;
    const Key* to;
    float weight;  // 0 at `from`, 1 at `to`
};

// The two keys around t; both are the same key outside the keyed span. Written so that a NaN t
// lands on the first key.
template <class Key>
Span<Key> Bracket(const std::vector<Key>& keys, float t) {
    // Needs at least one key, which Evaluate checks before calling.
    if (!(t > keys.front().time)) {
        return {&keys.front(), &keys.front(), 0.0f};
    }
    if (t >= keys.back().time) {
        return {&keys.back(), &keys.back(), 0.0f};
    }
    // The first key later than t, so the times differ and the division below is never by zero.
    // Keys at 0, 0.5 and 1 with t = 0.75 give the last two and weight 0.5.
    const auto next = std::upper_bound(
        keys.begin(), keys.end(), t, [](float value, const Key& key) { return value < key.time; });
    const Key& from = *(next - 1);
    return {&from, &*next, (t - from.time) / (next->time - from.time)};
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : colorKeys_(std::move(colorKeys)), alphaKeys_(std::move(alphaKeys)) {
    SortByTime(colorKeys_);
    SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float t) const {
    Color result{1.0f, 1.0f, 1.0f, 1.0f};
    if (!colorKeys_.empty()) {
        const auto [from, to, weight] = Bracket(colorKeys_, t);
        result.r = from->color.r + (to->color.r - from->color.r) * weight;
        result.g = from->color.g + (to->color.g - from->color.g) * weight;
        result.b = from->color.b + (to->color.b - from->color.b) * weight;
    }
    if (!alphaKeys_.empty()) {
        const auto [from, to, weight] = Bracket(alphaKeys_, t);
        result.a = from->alpha + (to->alpha - from->alpha) * weight;
    }
    return result;
}

}  // namespace engine
