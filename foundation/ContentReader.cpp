#include "foundation/ContentReader.h"

#include <cmath>
#include <limits>
#include <utility>

#include "foundation/ContentError.h"

using nlohmann::json;

namespace {
const char* KindName(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list";
        case json::value_t::string: return "text";
        case json::value_t::boolean: return "true/false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        default: return "an unknown value";
    }
}
}  // namespace

ContentReader::ContentReader(std::string file, const json& node, std::string path)
    : file_(std::move(file)), node_(&node), path_(std::move(path)) {
    if (!node.is_object()) throw ContentError(file_, path_, std::string("expected an object, found ") + KindName(node));
}

std::string ContentReader::FieldPath(std::string_view key) const {
    if (key.empty()) return path_;
    if (path_.empty()) return std::string(key);
    return path_ + "." + std::string(key);
}

bool ContentReader::Has(std::string_view key) const { return node_->contains(key); }

const json* ContentReader::Find(std::string_view key) {
    auto it = node_->find(key);
    if (it == node_->end()) return nullptr;
    used_.emplace(key);
    return &*it;
}

void ContentReader::Fail(std::string_view key, const std::string& reason) const {
    throw ContentError(file_, FieldPath(key), reason);
}

void ContentReader::Require(std::string_view key) const {
    if (!Has(key)) Fail(key, "missing field");
}

void ContentReader::Read(std::string_view key, int& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_number_integer()) Fail(key, std::string("expected an integer, found ") + KindName(*v));
    auto value = v->get<long long>();
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        Fail(key, "integer out of range");
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Fail(key, "integer out of range");
    out = static_cast<int>(value);
}

float ContentReader::NumberAt(const json& v, const std::string& where) const {
    if (!v.is_number()) throw ContentError(file_, where, std::string("expected a number, found ") + KindName(v));
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw ContentError(file_, where, "number out of range");
    return static_cast<float>(d);
}

void ContentReader::Read(std::string_view key, float& out) {
    if (const json* v = Find(key)) out = NumberAt(*v, FieldPath(key));
}

void ContentReader::Read(std::string_view key, bool& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) Fail(key, std::string("expected true or false, found ") + KindName(*v));
    out = v->get<bool>();
}

void ContentReader::Read(std::string_view key, std::string& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) Fail(key, std::string("expected text, found ") + KindName(*v));
    out = v->get<std::string>();
}

Color ContentReader::ColorAt(const json& v, const std::string& where) const {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        throw ContentError(file_, where, "expected a colour [r, g, b] or [r, g, b, a]");
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        c[i] = NumberAt(v[i], at);
        if (c[i] < 0 || c[i] > 1) throw ContentError(file_, at, "colour component outside 0..1");
    }
    return Color(c[0], c[1], c[2], c[3]);
}

void ContentReader::Read(std::string_view key, Color& out) {
    if (const json* v = Find(key)) out = ColorAt(*v, FieldPath(key));
}

void ContentReader::Read(std::string_view key, std::vector<Color>& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) Fail(key, std::string("expected a list of colours, found ") + KindName(*v));
    std::vector<Color> result;
    for (size_t i = 0; i < v->size(); ++i) result.push_back(ColorAt((*v)[i], FieldPath(key) + "[" + std::to_string(i) + "]"));
    out = std::move(result);
}

void ContentReader::Read(std::string_view key, std::vector<std::string>& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) Fail(key, std::string("expected a list of texts, found ") + KindName(*v));
    std::vector<std::string> result;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        std::string where = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (!item.is_string()) throw ContentError(file_, where, std::string("expected text, found ") + KindName(item));
        result.push_back(item.get<std::string>());
    }
    out = std::move(result);
}

void ContentReader::Read(std::string_view key, AnimationCurve& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_array() || v->empty()) Fail(key, "expected a list of curve keys [time, value, inTangent, outTangent]");
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < v->size(); ++i) {
        const json& k = (*v)[i];
        std::string where = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            throw ContentError(file_, where, "expected a curve key [time, value] or [time, value, inTangent, outTangent]");
        Keyframe key4;
        key4.time = NumberAt(k[0], where);
        key4.value = NumberAt(k[1], where);
        if (k.size() == 4) {
            key4.inTangent = NumberAt(k[2], where);
            key4.outTangent = NumberAt(k[3], where);
        }
        if (!keys.empty() && key4.time <= keys.back().time)
            throw ContentError(file_, where, "curve key times must increase");
        keys.push_back(key4);
    }
    out = AnimationCurve(std::move(keys));
}

bool ContentReader::ReadEnumIndex(std::string_view key, int& index, std::initializer_list<std::string_view> names) {
    const json* v = Find(key);
    if (!v) return false;
    std::string allowed;
    for (std::string_view n : names) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
    if (!v->is_string()) Fail(key, "expected one of " + allowed);
    const std::string& text = v->get_ref<const std::string&>();
    int i = 0;
    for (std::string_view n : names) {
        if (n == text) {
            index = i;
            return true;
        }
        ++i;
    }
    Fail(key, "unknown value \"" + text + "\" (expected one of " + allowed + ")");
}

std::string ContentReader::RequireString(std::string_view key) {
    Require(key);
    std::string text;
    Read(key, text);
    if (text.empty()) Fail(key, "must not be empty");
    return text;
}

ContentReader ContentReader::Object(std::string_view key) {
    const json* v = Find(key);
    if (!v) Fail(key, "missing field");
    return ContentReader(file_, *v, FieldPath(key));
}

std::vector<ContentReader> ContentReader::Objects(std::string_view key) {
    std::vector<ContentReader> items;
    const json* v = Find(key);
    if (!v) return items;
    if (!v->is_array()) Fail(key, std::string("expected a list, found ") + KindName(*v));
    for (size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        std::string where = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (item.is_null() || (item.is_object() && item.empty())) throw ContentError(file_, where, "empty entry");
        items.emplace_back(file_, item, where);
    }
    return items;
}

const json& ContentReader::Raw(std::string_view key) {
    const json* v = Find(key);
    if (!v) Fail(key, "missing field");
    return *v;
}

void ContentReader::Finish() const {
    for (auto it = node_->begin(); it != node_->end(); ++it)
        if (!used_.count(it.key())) Fail(it.key(), "unknown field");
}
