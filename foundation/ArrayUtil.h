/*
 * Tells empty vectors from filled ones, with a null pointer counting as empty, and shuffles a
 * vector in place.
 */
#pragma once
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace KelLib::Utils {
/// Collection tests and an in-place shuffle.
struct ArrayUtil {
    template <class T>
    static bool IsNotNullOrEmpty(const std::vector<T>* v) { return v && !v->empty(); }
    template <class T>
    static bool IsNotNullOrEmpty(const std::vector<T>& v) { return !v.empty(); }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* v) { return !v || v->empty(); }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>& v) { return v.empty(); }
    /// Fisher-Yates with the game's random source.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        // Entries from n onward are settled. Each round swaps a random one of the first n into
        // place n - 1, possibly itself; empty and single-element lists skip the loop.
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            int k = Random::Range(0, n);
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
        }
    }
};
}  // namespace KelLib::Utils
