#pragma once
#include <stdexcept>
#include <string>

/// A scene or car object lacks a part an operation needs; the operation stops with this error.
struct MissingComponentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
