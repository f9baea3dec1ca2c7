/*
 * Turns typed values into bytes and back, choosing one branch per type at compile time. Write and
 * Read recurse through lists, maps, optional values and records until they reach the primitives of
 * SaveEncoder and SaveDecoder. The two must stay mirror images: a layout change in one branch
 * needs the same change in the other, and in MinSize when the smallest size moves. Read returns
 * false at the first bad byte, the decoder keeps the reason, and the target may by then be partly
 * overwritten.
 */
#pragma once
// Binary form of every value kind a save file can hold; records are written through their field
// table (engine/save/FieldTable.h) with no per-field tags, in declaration order.
//
//   bool            1 byte, 0 or 1
//   integers        their own width, little-endian (int 4, long 8, byte 1)
//   float, double   IEEE bits, little-endian
//   text            32-bit byte count, then the UTF-8 bytes
//   enumeration     its 32-bit numeric value
//   list, int array 32-bit count, then each element
//   map             32-bit count, then each entry as key then value
//   optional/shared 1 byte present flag, then the value when present
//   vector          x, y, z floats; quaternion x, y, z, w floats
//   record          its fields in table order
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/save/FieldTable.h"
#include "engine/save/SaveDecoder.h"
#include "engine/save/SaveEncoder.h"

/// Kind of the top-level value of a save file, stored in its header.
enum class SaveValueKind : uint8_t {
    // These numbers are part of the file format, so renumbering an entry would change the meaning
    // of files already written.
    Bool = 1,
    Byte = 2,
    Int8 = 3,
    Int16 = 4,
    UInt16 = 5,
    Int = 6,
    UInt = 7,
    Long = 8,
    ULong = 9,
    Float = 10,
    Double = 11,
    Text = 12,
    Enum = 13,
    List = 14,
    Map = 15,
    Record = 16,
    Vector = 17,
    Quaternion = 18,
    Optional = 19,
};

namespace save_codec {

// Depends on T so that the static_assert in a final else branch fires only when an unsupported
// type really reaches it, not whenever the template is parsed.
template <class T>
inline constexpr bool kUnsupported = false;

// Integers are classed by width and signedness, not by type name, so two distinct 8-byte signed
// types both give Long. Optional and shared values give the same kind because their encoding is
// identical.
template <class T>
constexpr SaveValueKind KindOf() {
    if constexpr (std::is_same_v<T, bool>) return SaveValueKind::Bool;
    else if constexpr (std::is_enum_v<T>) return SaveValueKind::Enum;
    else if constexpr (IntegerValue<T>) {
        constexpr bool s = std::is_signed_v<T>;
        if constexpr (sizeof(T) == 1) return s ? SaveValueKind::Int8 : SaveValueKind::Byte;
        else if constexpr (sizeof(T) == 2) return s ? SaveValueKind::Int16 : SaveValueKind::UInt16;
        else if constexpr (sizeof(T) == 4) return s ? SaveValueKind::Int : SaveValueKind::UInt;
        else return s ? SaveValueKind::Long : SaveValueKind::ULong;
    } else if constexpr (std::is_same_v<T, float>) return SaveValueKind::Float;
    else if constexpr (std::is_same_v<T, double>) return SaveValueKind::Double;
    else if constexpr (std::is_same_v<T, std::string>) return SaveValueKind::Text;
    else if constexpr (ListValue<T>) return SaveValueKind::List;
    else if constexpr (MapValue<T>) return SaveValueKind::Map;
    else if constexpr (OptionalValue<T> || SharedValue<T>) return SaveValueKind::Optional;
    else if constexpr (std::is_same_v<T, Vector3>) return SaveValueKind::Vector;
    else if constexpr (std::is_same_v<T, Quaternion>) return SaveValueKind::Quaternion;
    else if constexpr (Record<T>) return SaveValueKind::Record;
    else static_assert(kUnsupported<T>, "this type cannot be saved; give it a Fields() table");
}

/// Smallest encoded size of a T, used to refuse lengths that cannot fit in the file.
template <class T>
constexpr size_t MinSize() {
    // Each result has to be a true lower bound, since a value set too high would make Read refuse
    // valid files. Containers count only their 4-byte length and optional values only their flag,
    // which also ends the recursion for a record that holds a list of, or a pointer to, its own
    // type.
    if constexpr (std::is_same_v<T, bool>) return 1;
    else if constexpr (std::is_enum_v<T>) return 4;
    else if constexpr (std::is_arithmetic_v<T>) return sizeof(T);
    else if constexpr (std::is_same_v<T, std::string> || ListValue<T> || MapValue<T>) return 4;
    else if constexpr (OptionalValue<T> || SharedValue<T>) return 1;
    else if constexpr (std::is_same_v<T, Vector3>) return 12;
    else if constexpr (std::is_same_v<T, Quaternion>) return 16;
    else if constexpr (Record<T>) {
        // A record's minimum is the sum over its fields: an int32_t and a std::string give 4 + 4 =
        // 8.
        size_t n = 0;
        ForEachField<T>([&](const auto& f) {
            using F = std::remove_cvref_t<decltype(std::declval<T&>().*(f.member))>;
            n += MinSize<F>();
        });
        return n;
    } else return 0;
}

template <class T>
void Write(SaveEncoder& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out.U8(v ? 1 : 0);
    } else if constexpr (std::is_enum_v<T>) {
        // Going through int32_t sign-extends narrow enumerations, so -1 in an int8_t enumeration
        // is stored as FF FF FF FF and reads back as -1.
        out.Unsigned(static_cast<uint32_t>(static_cast<int32_t>(v)), 4);
    } else if constexpr (IntegerValue<T>) {
        // The widening cast sign-extends, and only the low sizeof(T) bytes are kept: an int16_t of
        // -2 becomes FE FF.
        out.Unsigned(static_cast<uint64_t>(v), sizeof(T));
    } else if constexpr (std::is_same_v<T, float>) {
        out.F32(v);
    } else if constexpr (std::is_same_v<T, double>) {
        out.F64(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.Text(v);
    } else if constexpr (ListValue<T>) {
        out.Count(v.size());
        for (const auto& e : v) Write(out, e);
    } else if constexpr (MapValue<T>) {
        // The distance is counted because MapValue asks for begin() and end() but not for size().
        out.Count(static_cast<size_t>(std::distance(v.begin(), v.end())));
        for (const auto& [k, val] : v) {
            Write(out, k);
            Write(out, val);
        }
    } else if constexpr (OptionalValue<T> || SharedValue<T>) {
        // Sharing is not recorded: two pointers to one object write its value twice and load as
        // two separate objects.
        out.U8(v ? 1 : 0);
        if (v) Write(out, *v);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        out.F32(v.x);
        out.F32(v.y);
        out.F32(v.z);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        out.F32(v.x);
        out.F32(v.y);
        out.F32(v.z);
        out.F32(v.w);
    } else if constexpr (Record<T>) {
        // No names or tags are written, so reordering, adding or removing a table entry changes
        // the layout of the record.
        ForEachField<T>([&](const auto& f) { Write(out, v.*(f.member)); });
    } else {
        static_assert(kUnsupported<T>, "this type cannot be saved; give it a Fields() table");
    }
}

/// Reads a T into `v`, replacing all of it; false (with the decoder's reason) on bad data.
template <class T>
bool Read(SaveDecoder& in, T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        uint8_t b = 0;
        if (!in.U8(b)) return false;
        if (b > 1) return in.Fail("bool holds " + std::to_string(b));
        v = b == 1;
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        uint64_t x = 0;
        if (!in.Unsigned(x, 4)) return false;
        const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(x));
        using U = std::underlying_type_t<T>;
        // Checks the range of the underlying type, not whether an enumerator with that value
        // exists. With uint8_t underneath, 255 passes and 256 is refused.
        if (static_cast<int64_t>(n) < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
            static_cast<int64_t>(n) > static_cast<int64_t>(std::numeric_limits<U>::max()))
            return in.Fail("enumeration value " + std::to_string(n) + " out of range");
        v = static_cast<T>(static_cast<U>(n));
        return true;
    } else if constexpr (IntegerValue<T>) {
        uint64_t x = 0;
        if (!in.Unsigned(x, sizeof(T))) return false;
        v = static_cast<T>(x);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return in.F32(v);
    } else if constexpr (std::is_same_v<T, double>) {
        return in.F64(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return in.Text(v);
    } else if constexpr (ListValue<T>) {
        using E = typename T::value_type;
        size_t n = 0;
        // Bounding the count before reserve() keeps a damaged length from requesting a huge
        // allocation. With 40 bytes left, a list of int32_t may claim at most 10 elements.
        if (!in.Count(n, MinSize<E>())) return false;
        v.clear();
        v.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            // Every element starts from its default value and is appended only once it has been
            // read whole.
            E e{};
            if (!Read(in, e)) return false;
            v.push_back(std::move(e));
        }
        return true;
    } else if constexpr (MapValue<T>) {
        using K = typename T::key_type;
        using V = typename T::mapped_type;
        size_t n = 0;
        // An entry needs at least a key and a value, so a map from std::string to int32_t counts 4
        // + 4 = 8 bytes per entry.
        if (!in.Count(n, MinSize<K>() + MinSize<V>())) return false;
        v.clear();
        for (size_t i = 0; i < n; ++i) {
            K k{};
            V val{};
            if (!Read(in, k) || !Read(in, val)) return false;
            // If a key occurs twice the later value wins, and the map ends up with fewer than n
            // entries.
            v.insert_or_assign(std::move(k), std::move(val));
        }
        return true;
    } else if constexpr (OptionalValue<T> || SharedValue<T>) {
        uint8_t present = 0;
        if (!in.U8(present)) return false;
        if (present > 1) return in.Fail("presence flag holds " + std::to_string(present));
        if (!present) {
            // An absent value must clear whatever v held before, or old data would survive the
            // load.
            v = T{};
            return true;
        }
        if constexpr (OptionalValue<T>) {
            typename T::value_type inner{};
            if (!Read(in, inner)) return false;
            v = std::move(inner);
        } else {
            // A new object is filled rather than the one v points to, so other holders of the old
            // pointer see no change, and v keeps its old value if the read fails.
            auto inner = std::make_shared<typename T::element_type>();
            if (!Read(in, *inner)) return false;
            v = std::move(inner);
        }
        return true;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return in.F32(v.x) && in.F32(v.y) && in.F32(v.z);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return in.F32(v.x) && in.F32(v.y) && in.F32(v.z) && in.F32(v.w);
    } else if constexpr (Record<T>) {
        // Stops at the first field that fails; the fields before it already hold their new values.
        return AllFields<T>([&](const auto& f) { return Read(in, v.*(f.member)); });
    } else {
        static_assert(kUnsupported<T>, "this type cannot be saved; give it a Fields() table");
        return false;
    }
}

}  // namespace save_codec
