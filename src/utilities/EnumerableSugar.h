// Small queries over sequences: null-or-empty tests, random picks, shuffles, iteration and
// search. Stateless; random draws come from the engine's one source through VelkMath. A
// std::vector plays the part of a list; a std::array or a std::span that of an array.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/GameError.h"
#include "engine/scene/Ref.h"

namespace Velk::Utilities {

class EnumerableSugar {
public:
    static constexpr const char* kEmptyListMessage =
        "You trying to get random element from null or empty list!";
    static constexpr const char* kEmptyArrayMessage =
        "You trying to get random element from null or empty array!";

    // True when the sequence is empty or its first element is null: a null pointer, a Ref that
    // reads null, an optional without a value. Elements of other types are never null.
    template <std::ranges::input_range Sequence>
    static bool IsNullOrEmpty(const Sequence& sequence) {
        auto first = std::ranges::begin(sequence);
        return first == std::ranges::end(sequence) || IsNullElement(*first);
    }

    // The element at index VelkMath::Random(0, count - 1): the ends are half as likely as an
    // inner index. A sequence that IsNullOrEmpty is a GameError (the list or array message).
    template <class T>
    static T GetRandomElement(const std::vector<T>& list) {
        return Pick(std::span<const T>(list), kEmptyListMessage);
    }
    template <class T, std::size_t N>
    static T GetRandomElement(const std::array<T, N>& arr) {
        return Pick(std::span<const T>(arr), kEmptyArrayMessage);
    }
    template <class T, std::size_t Extent>
    static std::remove_cv_t<T> GetRandomElement(std::span<T, Extent> arr) {
        return Pick(std::span<const T>(arr), kEmptyArrayMessage);
    }

    // A new list (from any sequence) or array (from an array) holding the elements in an order
    // decided by asking 1 - 2 * VelkMath::Random(0, 1) for every pair that is compared. The input
    // is not changed.
    template <std::ranges::input_range Collection>
    static std::vector<std::ranges::range_value_t<Collection>> Shuffle(
        const Collection& collection) {
        std::vector<std::ranges::range_value_t<Collection>> shuffled;
        for (const auto& element : collection) {
            shuffled.push_back(element);
        }
        SortByRandomComparison(std::span(shuffled));
        return shuffled;
    }
    template <class T, std::size_t N>
    static std::array<T, N> Shuffle(const std::array<T, N>& array) {
        std::array<T, N> shuffled = array;
        SortByRandomComparison(std::span<T>(shuffled));
        return shuffled;
    }

    // Calls `action` on every element in order and hands back the same sequence (a temporary is
    // moved out). The action must not add or remove elements.
    template <std::ranges::input_range Enumerable, class Action>
    requires std::invocable<Action&, std::ranges::range_reference_t<Enumerable>>
    static Enumerable ForEach(Enumerable&& enumerable, Action&& action) {
        for (auto&& element : enumerable) {
            action(element);
        }
        return std::forward<Enumerable>(enumerable);
    }

    // The position of the first element that is not null and equals `instance`; -1 when none.
    template <std::ranges::input_range Enumerable, class Instance>
    static int IndexOf(const Enumerable& enumerable, const Instance& instance) {
        int index = 0;
        for (const auto& element : enumerable) {
            if (!IsNullElement(element) && element == instance) {
                return index;
            }
            ++index;
        }
        return -1;
    }

private:
    template <class T>
    static bool IsNullElement(T* element) {
        return element == nullptr;
    }
    template <class T>
    static bool IsNullElement(const engine::Ref<T>& element) {
        return !element.IsValid();
    }
    template <class T>
    static bool IsNullElement(const std::optional<T>& element) {
        return !element.has_value();
    }
    template <class T>
    static bool IsNullElement(const T&) {
        return false;
    }

    template <class T>
    static std::remove_cv_t<T> Pick(std::span<const T> elements, const char* emptyMessage) {
        if (IsNullOrEmpty(elements)) {
            throw GameError(emptyMessage);
        }
        return elements[RandomIndex(elements.size())];
    }

    // A random comparison answers without any order behind it, so giving it to std::sort is
    // undefined behaviour. A merge sort only ever takes one of two heads per answer: any answers
    // give a permutation, and each compared pair costs exactly one draw.
    template <class T>
    static void SortByRandomComparison(std::span<T> items) {
        const std::size_t count = items.size();
        if (count < 2) {
            return;
        }
        std::vector<T> from(items.begin(), items.end());
        std::vector<T> to = from;
        for (std::size_t width = 1; width < count; width *= 2) {
            for (std::size_t low = 0; low < count; low += 2 * width) {
                const std::size_t middle = std::min(low + width, count);
                const std::size_t high = std::min(low + 2 * width, count);
                std::size_t left = low;
                std::size_t right = middle;
                std::size_t out = low;
                while (left < middle && right < high) {
                    // A positive answer puts the left head after the right one.
                    to[out++] = std::move(RandomComparison() > 0 ? from[right++] : from[left++]);
                }
                while (left < middle) {
                    to[out++] = std::move(from[left++]);
                }
                while (right < high) {
                    to[out++] = std::move(from[right++]);
                }
            }
            std::swap(from, to);
        }
        std::ranges::move(from, items.begin());
    }

    static std::size_t RandomIndex(std::size_t count);
    static int RandomComparison();
};

}  // namespace Velk::Utilities
