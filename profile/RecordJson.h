#pragma once
// Readable JSON of a player record, for tools that show the profile: records are objects of their
// fields in declaration order, enumerations their numbers, lists arrays, maps objects (keys as
// decimal names), a missing optional or shared value null. Walks the record's field table.
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/save/FieldTable.h"

class RecordJson {
public:
    using Json = nlohmann::ordered_json;

    template <class T>
    static Json From(const T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) return Json(v);
        else if constexpr (std::is_enum_v<T>) return Json(static_cast<int64_t>(v));
        else if constexpr (std::is_same_v<T, uint8_t>) return Json(static_cast<int>(v));
        else if constexpr (std::is_same_v<T, float>) return Json(ShortestDouble(v));
        else if constexpr (std::is_arithmetic_v<T>) return Json(v);
        else if constexpr (OptionalValue<T> || SharedValue<T>) return v ? From(*v) : Json(nullptr);
        else if constexpr (ListValue<T>) {
            Json a = Json::array();
            for (const auto& e : v) a.push_back(From(e));
            return a;
        } else if constexpr (MapValue<T>) {
            Json o = Json::object();
            for (const auto& [k, e] : v) o[KeyText(k)] = From(e);
            return o;
        } else if constexpr (Record<T>) {
            Json o = Json::object();
            ForEachField<T>([&](const auto& field) { o[field.name] = From(v.*(field.member)); });
            return o;
        } else {
            static_assert(!sizeof(T), "no readable JSON form for this type");
        }
    }

private:
    /// The double whose shortest text is the float's own (0.6f reads 0.6, not 0.6000000238...).
    static double ShortestDouble(float f) {
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
        double d = f;
        std::from_chars(buf, end, d);
        return d;
    }

    template <class K>
    static std::string KeyText(const K& k) {
        if constexpr (std::is_enum_v<K>) return std::to_string(static_cast<int64_t>(k));
        else if constexpr (std::is_arithmetic_v<K>) return std::to_string(k);
        else return std::string(k);
    }
};
