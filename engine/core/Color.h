/*
 * Stores a colour as four floats and does its arithmetic per component, alpha included. Nothing is
 * clamped to 0..1 by the constructors or operators, so sums and differences can leave that range.
 */
#pragma once
#include <cstdint>

#include "engine/core/Math.h"

/// RGBA colour with components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Black with zero alpha, so a Lerp from here to white passes through grey as it fades in.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// From 0..255 components.
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        // Dividing by 255 maps the full byte range onto 0..1: 51 becomes 0.2 and 255 exactly 1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Compares with a tolerance of 1e-5 per component, so rounding in the arithmetic above doesn't
    // make equal colours differ.
    bool operator==(Color o) const {
        return Math::Abs(r - o.r) < 1e-5f && Math::Abs(g - o.g) < 1e-5f && Math::Abs(b - o.b) < 1e-5f &&
               Math::Abs(a - o.a) < 1e-5f;
    }
    bool operator!=(Color o) const { return !(*this == o); }
    // Clamps t, so the result stays between x and y: from 0.2 to 0.6, t = 0.5 gives 0.4 and t = 2
    // gives 0.6.
    static Color Lerp(Color x, Color y, float t) { t = Math::Clamp01(t); return x + (y - x) * t; }
    static Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
};
