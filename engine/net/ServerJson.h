#pragma once
// The game server's JSON: encoding of values and records in the server's dialect
// (engine/net/JsonWriter.h) and decoding of parsed replies into records by member name. Both walk
// the record's field table (engine/save/FieldTable.h).
//
// Encoding: records are objects of all their fields in declaration order; enumeration values are
// {"value__":N}; lists are arrays; maps are objects (integer and enumeration keys as decimal
// names); a missing optional or shared value is null; Vector3 is {"x":.., "y":.., "z":..} and
// Quaternion adds "w".
//
// Decoding: a record needs an object; each member named like a field sets it, members without a
// field are ignored, fields without a member keep their defaults. Numbers must fit the field's
// width (integer fields take integral numbers only); a member of the wrong kind refuses the whole
// value. Enumerations are read from {"value__":N} or a bare integer. null reads as an empty text,
// an empty list or map, or a missing optional or shared value.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/net/JsonWriter.h"
#include "engine/save/FieldTable.h"

namespace server_json {

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
struct IsBasicJson : std::false_type {};
template <template <typename, typename, typename...> class ObjectType, template <typename, typename...> class ArrayType,
          class StringType, class BooleanType, class NumberIntegerType, class NumberUnsignedType, class NumberFloatType,
          template <typename> class AllocatorType, template <typename, typename = void> class JSONSerializer,
          class BinaryType>
struct IsBasicJson<nlohmann::basic_json<ObjectType, ArrayType, StringType, BooleanType, NumberIntegerType,
                                        NumberUnsignedType, NumberFloatType, AllocatorType, JSONSerializer, BinaryType>>
    : std::true_type {};

template <class T>
concept TextValue = std::is_convertible_v<const T&, std::string_view> && !IsBasicJson<T>::value;

}  // namespace server_json

class ServerJson {
public:
    /// Encodes a value (number, text, bool, enumeration, record, list, map, optional, parsed JSON).
    template <class T>
    static std::string Encode(const T& value) {
        JsonWriter w;
        Write(w, value);
        return w.Take();
    }

    /// Writes a value into an open writer.
    template <class T>
    static void Write(JsonWriter& w, const T& v);

    /// Re-encodes parsed JSON in the dialect, members in their stored order (the text a reply
    /// token covers; parse with ordered_json so the server's member order is kept).
    template <class J>
        requires server_json::IsBasicJson<J>::value
    static std::string EncodeJson(const J& j) {
        JsonWriter w;
        WriteJson(w, j);
        return w.Take();
    }

    /// Deepest nesting of arrays and objects a reply may have; deeper text is refused unparsed.
    static constexpr int kMaxDepth = 64;

    /// Parses text (members kept in order); nullopt with the parser's message on bad JSON, and
    /// on text nested deeper than kMaxDepth.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string* error = nullptr);

    /// Decodes `j` into `out`; `out` changes only on success, else `error` says where and why.
    template <class T, class J>
    static bool Decode(const J& j, T& out, std::string* error = nullptr) {
        T value{};
        std::string path;
        std::string why;
        if (!Read(j, value, path, why)) {
            if (error) *error = path.empty() ? why : path + ": " + why;
            return false;
        }
        out = std::move(value);
        return true;
    }

    /// Decodes `j` as a new T (made with its no-argument constructor); nullopt when refused.
    template <class T, class J>
    static std::optional<T> DecodeAs(const J& j, std::string* error = nullptr) {
        T value{};
        if (!Decode(j, value, error)) return std::nullopt;
        return value;
    }

private:
    template <class J>
    static void WriteJson(JsonWriter& w, const J& j);

    template <class K>
    static std::string KeyText(const K& k);
    template <class K>
    static bool ParseKey(const std::string& name, K& k);

    template <class T, class J>
    static bool Read(const J& j, T& v, std::string& path, std::string& why);
    template <class T, class J>
    static bool ReadInteger(const J& j, T& v, std::string& why);
};

template <class T>
void ServerJson::Write(JsonWriter& w, const T& v) {
    using namespace server_json;
    if constexpr (IsBasicJson<T>::value) {
        WriteJson(w, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        w.Null();
    } else if constexpr (std::is_enum_v<T>) {
        w.BeginObject();
        w.Key("value__");
        w.Int(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(v)));
        w.EndObject();
    } else if constexpr (IntegerValue<T>) {
        if constexpr (std::is_signed_v<T>) w.Int(static_cast<int64_t>(v));
        else w.UInt(static_cast<uint64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(v);
    } else if constexpr (std::is_same_v<T, double>) {
        w.Double(v);
    } else if constexpr (TextValue<T>) {
        w.String(std::string_view(v));
    } else if constexpr (ListValue<T>) {
        w.BeginArray();
        for (const auto& e : v) Write(w, e);
        w.EndArray();
    } else if constexpr (MapValue<T>) {
        w.BeginObject();
        for (const auto& [k, val] : v) {
            w.Key(KeyText(k));
            Write(w, val);
        }
        w.EndObject();
    } else if constexpr (OptionalValue<T> || SharedValue<T>) {
        if (v) Write(w, *v);
        else w.Null();
    } else if constexpr (std::is_same_v<T, Vector3>) {
        w.BeginObject();
        w.Key("x"), w.Float(v.x);
        w.Key("y"), w.Float(v.y);
        w.Key("z"), w.Float(v.z);
        w.EndObject();
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        w.BeginObject();
        w.Key("x"), w.Float(v.x);
        w.Key("y"), w.Float(v.y);
        w.Key("z"), w.Float(v.z);
        w.Key("w"), w.Float(v.w);
        w.EndObject();
    } else if constexpr (Record<T>) {
        w.BeginObject();
        ForEachField<T>([&](const auto& f) {
            w.Key(f.name);
            Write(w, v.*(f.member));
        });
        w.EndObject();
    } else {
        static_assert(kUnsupported<T>, "this type has no server JSON form; give it a Fields() table");
    }
}

template <class J>
void ServerJson::WriteJson(JsonWriter& w, const J& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: w.Bool(j.template get<bool>()); break;
        case nlohmann::json::value_t::number_integer: w.Int(j.template get<int64_t>()); break;
        case nlohmann::json::value_t::number_unsigned: w.UInt(j.template get<uint64_t>()); break;
        case nlohmann::json::value_t::number_float: w.Double(j.template get<double>()); break;
        case nlohmann::json::value_t::string: w.String(j.template get_ref<const std::string&>()); break;
        case nlohmann::json::value_t::array:
            w.BeginArray();
            for (const auto& e : j) WriteJson(w, e);
            w.EndArray();
            break;
        case nlohmann::json::value_t::object:
            w.BeginObject();
            for (auto it = j.begin(); it != j.end(); ++it) {
                w.Key(it.key());
                WriteJson(w, it.value());
            }
            w.EndObject();
            break;
        default: w.Null(); break;
    }
}

template <class K>
std::string ServerJson::KeyText(const K& k) {
    if constexpr (std::is_enum_v<K>) return std::to_string(static_cast<int64_t>(static_cast<std::underlying_type_t<K>>(k)));
    else if constexpr (IntegerValue<K>) return std::to_string(k);
    else if constexpr (server_json::TextValue<K>) return std::string(std::string_view(k));
    else static_assert(server_json::kUnsupported<K>, "map keys must be text, integers or enumerations");
}

template <class K>
bool ServerJson::ParseKey(const std::string& name, K& k) {
    if constexpr (server_json::TextValue<K>) {
        k = K(name);
        return true;
    } else {
        using N = std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>, std::type_identity<K>>::type;
        N n{};
        auto r = std::from_chars(name.data(), name.data() + name.size(), n);
        if (r.ec != std::errc() || r.ptr != name.data() + name.size()) return false;
        k = static_cast<K>(n);
        return true;
    }
}

template <class T, class J>
bool ServerJson::ReadInteger(const J& j, T& v, std::string& why) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    if (j.is_number_unsigned()) {
        const uint64_t u = j.template get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return why = "number " + std::to_string(u) + " out of range", false;
        v = static_cast<T>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t s = j.template get<int64_t>();
        if ((std::is_unsigned_v<T> && s < 0) || (std::is_signed_v<T> && s < static_cast<int64_t>(lo)) ||
            (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(hi)))
            return why = "number " + std::to_string(s) + " out of range", false;
        v = static_cast<T>(s);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.template get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return why = "expected a whole number", false;
        // The bounds as doubles: lo is exact (a power of two or 0); hi + 1 is a power of two.
        if (d < static_cast<double>(lo) || d >= static_cast<double>(hi) + 1.0) return why = "number out of range", false;
        v = static_cast<T>(d);
        return true;
    }
    why = "expected a number";
    return false;
}

template <class T, class J>
bool ServerJson::Read(const J& j, T& v, std::string& path, std::string& why) {
    using namespace server_json;
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return why = "expected true or false", false;
        v = j.template get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        U n{};
        if (j.is_object()) {
            auto it = j.find("value__");
            if (it == j.end()) return why = "expected {\"value__\":N}", false;
            if (!ReadInteger(*it, n, why)) return false;
        } else if (!j.is_number() || !ReadInteger(j, n, why)) {
            if (why.empty()) why = "expected {\"value__\":N}";
            return false;
        }
        v = static_cast<T>(n);
        return true;
    } else if constexpr (IntegerValue<T>) {
        return ReadInteger(j, v, why);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return why = "expected a number", false;
        const double d = j.template get<double>();
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return why = "number out of range", false;
        v = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) return v.clear(), true;
        if (!j.is_string()) return why = "expected a string", false;
        v = j.template get<std::string>();
        return true;
    } else if constexpr (ListValue<T>) {
        v.clear();
        if (j.is_null()) return true;
        if (!j.is_array()) return why = "expected an array", false;
        const size_t base = path.size();
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type e{};
            path += "[" + std::to_string(i) + "]";
            if (!Read(j[i], e, path, why)) return false;
            path.resize(base);
            v.push_back(std::move(e));
        }
        return true;
    } else if constexpr (MapValue<T>) {
        v.clear();
        if (j.is_null()) return true;
        if (!j.is_object()) return why = "expected an object", false;
        const size_t base = path.size();
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::key_type k{};
            typename T::mapped_type val{};
            path += (path.empty() ? "" : ".") + it.key();
            if (!ParseKey(it.key(), k)) return why = "bad map key", false;
            if (!Read(it.value(), val, path, why)) return false;
            path.resize(base);
            v.insert_or_assign(std::move(k), std::move(val));
        }
        return true;
    } else if constexpr (OptionalValue<T>) {
        if (j.is_null()) return v.reset(), true;
        typename T::value_type inner{};
        if (!Read(j, inner, path, why)) return false;
        v = std::move(inner);
        return true;
    } else if constexpr (SharedValue<T>) {
        if (j.is_null()) return v.reset(), true;
        auto inner = std::make_shared<typename T::element_type>();
        if (!Read(j, *inner, path, why)) return false;
        v = std::move(inner);
        return true;
    } else if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>) {
        if (!j.is_object()) return why = "expected an object", false;
        auto part = [&](const char* name, float& f) {
            auto it = j.find(name);
            return it == j.end() || Read(*it, f, path, why);
        };
        bool ok = part("x", v.x) && part("y", v.y) && part("z", v.z);
        if constexpr (std::is_same_v<T, Quaternion>) ok = ok && part("w", v.w);
        return ok;
    } else if constexpr (Record<T>) {
        if (!j.is_object()) return why = "expected an object", false;
        const size_t base = path.size();
        return AllFields<T>([&](const auto& f) {
            auto it = j.find(f.name);
            if (it == j.end()) return true;
            path += (path.empty() ? "" : ".") + std::string(f.name);
            using F = std::remove_cvref_t<decltype(v.*(f.member))>;
            F value{};
            if (!Read(*it, value, path, why)) return false;
            path.resize(base);
            v.*(f.member) = std::move(value);
            return true;
        });
    } else {
        static_assert(kUnsupported<T>, "this type has no server JSON form; give it a Fields() table");
        return false;
    }
}
