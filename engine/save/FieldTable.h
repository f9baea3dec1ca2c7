#pragma once
// The field table of a record: one list of (name, member) pairs in declaration order. The save
// writer and reader and the server JSON encoder and decoder all walk this one list, so the file
// layout and the wire form of a record cannot drift apart.
//
// A record declares its table as a static member function:
//
//   struct UserFinance {
//       int32_t money = 0;
//       int32_t gold = 0;
//       static constexpr auto Fields() {
//           return std::tuple{MakeField("money", &UserFinance::money),
//                             MakeField("gold", &UserFinance::gold)};
//       }
//   };
//
// Field values may be: bool; integers of any width (int32_t is "int", int64_t "long", uint8_t
// "byte"); float; double; std::string; enumerations (stored as their 32-bit value); std::vector
// (a list, or an int array); std::map (and any map with key_type/mapped_type); std::optional and
// std::shared_ptr (a value that may be missing); Vector3; Quaternion; other records.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

struct Vector3;
struct Quaternion;

/// One named field of record R holding a T.
template <class R, class T>
struct Field {
    const char* name;
    T R::*member;
};

/// Builds one entry of a record's field table.
template <class R, class T>
constexpr Field<R, T> MakeField(const char* name, T R::*member) {
    return Field<R, T>{name, member};
}

/// A record: default-constructible with a static Fields() table.
template <class R>
concept Record = std::is_default_constructible_v<R> && requires { R::Fields(); };

/// Calls f(field) for every entry of R's table, in declaration order.
template <class R, class F>
constexpr void ForEachField(F&& f) {
    std::apply([&](const auto&... field) { (f(field), ...); }, R::Fields());
}

/// Calls f(field) in order while it returns true; returns false when f stopped the walk.
template <class R, class F>
constexpr bool AllFields(F&& f) {
    return std::apply([&](const auto&... field) { return (f(field) && ...); }, R::Fields());
}

namespace field_kinds {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

}  // namespace field_kinds

/// An integer field (bool excluded).
template <class T>
concept IntegerValue = std::is_integral_v<T> && !std::is_same_v<T, bool>;

/// A list field (std::vector of anything but bool).
template <class T>
concept ListValue = field_kinds::IsVector<T>::value && !std::is_same_v<typename T::value_type, bool>;

/// A map field.
template <class T>
concept MapValue = !ListValue<T> && requires(T& m, typename T::key_type k, typename T::mapped_type v) {
    typename T::key_type;
    typename T::mapped_type;
    m.begin();
    m.end();
    m.clear();
    m.insert_or_assign(std::move(k), std::move(v));
};

/// A value that may be missing: std::optional<T>.
template <class T>
concept OptionalValue = field_kinds::IsOptional<T>::value;

/// A value that may be missing or shared: std::shared_ptr<T>.
template <class T>
concept SharedValue = field_kinds::IsSharedPtr<T>::value;
