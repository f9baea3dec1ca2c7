/*
 * Turns JSON text into checked values and reports failures as ContentError with a file and, where
 * known, a field path. Text first runs through a parser that builds the document while tracking
 * the current path. A reader then wraps one object node of that document, and its typed reads go
 * through Find, which notes the key in used_. Finish compares the node's keys with used_, so it
 * belongs after the last read. Readers keep pointers into the document, which has to outlive them.
 */
#include "foundation/ContentReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include "foundation/ContentError.h"

using nlohmann::json;

namespace {
// Words that follow "found" in the error messages. The library stores 5 as unsigned, -5 as signed
// and 5.0 as float, so the first two share "an integer" and the last is "a number".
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
std::string Number(long long v) { return std::to_string(v); }
// Overloaded with the integer form so that RangeReason can format either type. The stream prints
// 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Times, values and tangents of a designer curve stay within this magnitude.
constexpr float kMaxCurveNumber = 10'000;

// The reason for a number outside lo..hi: a negative one where 0 is the least says so.
template <class T>
std::string RangeReason(bool negative, T lo, T hi, const char* kind) {
    // With lo 0, a value of -3 gives "must not be negative"; with 1..10 it gives "must be a whole
    // number within 1..10". The text in kind brings its own trailing space.
    if (negative && lo == 0) return "must not be negative";
    return std::string("must be ") + kind + "within " + Number(lo) + ".." + Number(hi);
}

// Builds the document like the library's own parser and keeps the path of the value being read,
// so that a number beyond the range of a double can be refused by field.
class PathTrackingParser {
public:
    // Keeps references to file and text, so both must outlive the parser. The false stops the
    // library's builder from throwing its own parse exceptions; parse_error below reports them
    // instead.
    PathTrackingParser(const std::string& file, const std::string& text, json& result)
        : file_(file), text_(text), dom_(result, false) {}

    // Each finished value is handed to the builder first and then counted by Value, so during an
    // error the index still points at the element that failed.
    bool null() { return Value(dom_.null()); }
    bool boolean(bool v) { return Value(dom_.boolean(v)); }
    bool number_integer(json::number_integer_t v) { return Value(dom_.number_integer(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return Value(dom_.number_float(v, s)); }
    bool string(json::string_t& v) { return Value(dom_.string(v)); }
    bool binary(json::binary_t& v) { return Value(dom_.binary(v)); }
    bool start_object(std::size_t n) {
        frames_.push_back({false, "", 0});
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        // The frame's key is overwritten by each member in turn, so the path names the member
        // whose value is being read.
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        // The frame goes before Value runs, so the closed object counts as one element of the list
        // around it. In [{}, 1e999] the index moves from 0 to 1 and the error names "[1]".
        frames_.pop_back();
        return Value(dom_.end_object());
    }
    bool start_array(std::size_t n) {
        frames_.push_back({true, "", 0});
        return dom_.start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return Value(dom_.end_array());
    }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        // 406 is the library's id for a number that overflows a double. It is raised before the
        // value is counted, so {"a": [1, 1e999]} is refused at "a[1]".
        if (e.id == 406) throw ContentError(file_, Path(), "number out of range");
        // Turn the byte offset into a line and column the designer can find.
        size_t offset = std::min(byte, text_.size());
        int line = 1, column = 1;
        for (size_t i = 0; i + 1 < offset; ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // The field stays empty for a syntax error, and ParseDefinition relies on that to tell it
        // from a number error.
        throw ContentError(file_, "", "invalid JSON at line " + std::to_string(line) + " column " + std::to_string(column));
    }

private:
    // One open container: key is used when it is an object, index when it is a list.
    struct Frame {
        bool array;
        std::string key;
        size_t index;
    };
    // A value is complete: the next element of the enclosing list gets the next index.
    bool Value(bool ok) {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return ok;
    }
    std::string Path() const {
        // Joins the open containers from the root inwards. Key "tracks", index 2 and key
        // "sceneName" give "tracks[2].sceneName"; the dot is left out while the path is empty, so
        // a root key has none before it.
        std::string path;
        for (const Frame& f : frames_) {
            if (f.array) path += "[" + std::to_string(f.index) + "]";
            else path += (path.empty() ? "" : ".") + f.key;
        }
        return path;
    }

    const std::string& file_;
    const std::string& text_;
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Frame> frames_;
};
}  // namespace

json ContentReader::Parse(const std::string& file, const std::string& text) {
    json result;
    PathTrackingParser parser(file, text, result);
    // The returned flag needs no test, because a syntax error leaves by the throw in parse_error.
    // Text after the root value is a syntax error too.
    json::sax_parse(text, &parser);
    return result;
}

json ContentReader::ParseDefinition(const std::string& file, const std::string& text) {
    json j;
    try {
        j = Parse(file, text);
    } catch (const ContentError& e) {
        // A named field means a number out of range, and rethrowing keeps that path. Only errors
        // without a field are moved to "(file)".
        if (!e.field().empty()) throw;
        throw ContentError(file, "(file)", "not valid JSON: " + e.reason());
    }
    // Parse accepts any root, such as a list or a bare number, so the object is required here.
    if (!j.is_object()) throw ContentError(file, "(file)", "must be an object");
    return j;
}

json ContentReader::ReadFile(const std::string& dir, const std::string& file) {
    std::string path = dir + "/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(file, "", "cannot open " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(file, buffer.str());
}

bool ContentReader::IsSafeId(std::string_view id) {
    // The cast keeps a byte above 127 from reaching isalnum as a negative number, for which its
    // behaviour is undefined.
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// Stores the node's address, not a copy, so node must stay alive and in place for as long as this
// reader is used.
ContentReader::ContentReader(std::string file, const json& node, std::string path)
    : file_(std::move(file)), node_(&node), path_(std::move(path)) {
    if (!node.is_object()) throw ContentError(file_, path_, std::string("expected an object, found ") + KindName(node));
}

std::string ContentReader::FieldPath(std::string_view key) const {
    // An empty key stands for the object itself, which lets Fail report a fault that belongs to no
    // single field.
    if (key.empty()) return path_;
    if (path_.empty()) return std::string(key);
    return path_ + "." + std::string(key);
}

bool ContentReader::Has(std::string_view key) const { return node_->contains(key); }

// The one place that marks a key as used; it is marked even if its value is refused afterwards. A
// field present as null is not absent: it is returned and then fails the type check of the typed
// reads.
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
    // Has does not mark the key, so a required field still has to be read before Finish.
    if (!Has(key)) Fail(key, "missing field");
}

void ContentReader::Read(std::string_view key, int& out) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_number_integer()) Fail(key, std::string("expected an integer, found ") + KindName(*v));
    auto value = v->get<long long>();
    // A value above the range of long long is stored unsigned, and converting 18446744073709551615
    // gives -1, which would pass the test below. The unsigned form is therefore compared first.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        Fail(key, "integer out of range");
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Fail(key, "integer out of range");
    out = static_cast<int>(value);
}

void ContentReader::Read(std::string_view key, int& out, long long lo, long long hi) {
    const json* v = Find(key);
    if (!v) return;
    if (!v->is_number_integer()) Fail(key, std::string("expected an integer, found ") + KindName(*v));
    // Unsigned values are compared with hi before any conversion to signed, so with 0..100 the
    // value 18446744073709551615 is refused instead of wrapping to -1.
    bool inRange = v->is_number_unsigned() ? v->get<unsigned long long>() <= static_cast<unsigned long long>(std::max(hi, 0LL)) &&
                                                 static_cast<long long>(v->get<unsigned long long>()) >= lo
                                           : v->get<long long>() >= lo && v->get<long long>() <= hi;
    if (!inRange) Fail(key, RangeReason(!v->is_number_unsigned() && v->get<long long>() < 0, lo, hi, "a whole number "));
    // Narrows without a further test, so lo..hi has to lie within the range of int.
    out = static_cast<int>(v->get<long long>());
}

void ContentReader::Read(std::string_view key, float& out, float lo, float hi) {
    const json* v = Find(key);
    if (!v) return;
    float value = NumberAt(*v, FieldPath(key));
    // Written as a negated "inside" test so that a comparison with NaN counts as outside. With
    // 0..1, 1.5 gives "must be within 0..1" and -0.5 gives "must not be negative".
    if (!(value >= lo && value <= hi)) Fail(key, RangeReason(value < 0, lo, hi, ""));
    out = value;
}

Vector3 ContentReader::VectorAt(const json& v, const std::string& where) const {
    if (!v.is_array() || v.size() != 3) throw ContentError(file_, where, "expected [x, y, z]");
    // Braces evaluate left to right, so of several bad components the first is the one reported.
    return {NumberAt(v[0], where + "[0]"), NumberAt(v[1], where + "[1]"), NumberAt(v[2], where + "[2]")};
}

void ContentReader::Read(std::string_view key, Vector3& out) {
    if (const json* v = Find(key)) out = VectorAt(*v, FieldPath(key));
}

std::string ContentReader::RequireId(std::string_view key) {
    std::string id = RequireString(key);
    // RequireString has already refused an absent or empty id with its own message; this one
    // covers ids that are too long or hold other characters.
    Check(IsSafeId(id), key, "an id is 1..64 letters, digits, _ or -");
    return id;
}

float ContentReader::NumberAt(const json& v, const std::string& where) const {
    if (!v.is_number()) throw ContentError(file_, where, std::string("expected a number, found ") + KindName(v));
    // Read as a double so that the size can be tested before narrowing: 1e39 is a valid double but
    // lies beyond the largest float, about 3.4e38. Integers are accepted as well, so 5 becomes
    // 5.0.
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
    // Numbers do not count as truth values: 1 is refused as "an integer".
    if (!v->is_boolean()) Fail(key, std::string("expected true or false, found ") + KindName(*v));
    out = v->get<bool>();
}

void ContentReader::Read(std::string_view key, std::string& out) {
    const json* v = Find(key);
    if (!v) return;
    // Empty text is accepted here; RequireString is the form that refuses it.
    if (!v->is_string()) Fail(key, std::string("expected text, found ") + KindName(*v));
    out = v->get<std::string>();
}

Color ContentReader::ColorAt(const json& v, const std::string& where) const {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        throw ContentError(file_, where, "expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour and only a fourth component
    // replaces it.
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
    // Filled aside and moved at the end, so a bad element leaves out untouched. A present but
    // empty list does replace the caller's default, unlike an absent one.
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
        // Names the element rather than the list: ["a", 3] fails at index 1 with "expected text,
        // found an integer".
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
        // A key of two numbers keeps the tangents that a default Keyframe has.
        Keyframe key4;
        key4.time = NumberAt(k[0], where);
        key4.value = NumberAt(k[1], where);
        if (k.size() == 4) {
            key4.inTangent = NumberAt(k[2], where);
            key4.outTangent = NumberAt(k[3], where);
        }
        // NumberAt lets through anything a float can hold; this limit is narrower. Exactly 10000
        // and -10000 still pass.
        for (float part : {key4.time, key4.value, key4.inTangent, key4.outTangent})
            if (std::fabs(part) > kMaxCurveNumber) throw ContentError(file_, where, "curve numbers must be within -10000..10000");
        // Compared after narrowing to float, so two times that differ only beyond float precision
        // count as equal and are refused. Times 0, 1, 1 fail at index 2.
        if (!keys.empty() && key4.time <= keys.back().time)
            throw ContentError(file_, where, "curve key times must increase");
        keys.push_back(key4);
    }
    out = AnimationCurve(std::move(keys));
}

// Returns false only for an absent field, which makes ReadEnum keep its value. index is written
// only on a match.
bool ContentReader::ReadEnumIndex(std::string_view key, int& index, std::initializer_list<std::string_view> names) {
    const json* v = Find(key);
    if (!v) return false;
    std::string allowed;
    // Built before the checks because both error messages below quote it.
    for (std::string_view n : names) allowed += (allowed.empty() ? "" : ", ") + std::string(n);
    if (!v->is_string()) Fail(key, "expected one of " + allowed);
    const std::string& text = v->get_ref<const std::string&>();
    int i = 0;
    for (std::string_view n : names) {
        // The match is exact, including case: with names "Low" and "High", "High" gives 1 and
        // "high" is refused. The position is cast to the enumeration, so its values must run from
        // 0 without gaps in the order of names.
        if (n == text) {
            index = i;
            return true;
        }
        ++i;
    }
    // Fail never returns, so no return value is needed after it.
    Fail(key, "unknown value \"" + text + "\" (expected one of " + allowed + ")");
}

std::string ContentReader::RequireString(std::string_view key) {
    // Checked first to keep two faults apart: an absent field is "missing field", while "" is
    // "must not be empty".
    Require(key);
    std::string text;
    Read(key, text);
    if (text.empty()) Fail(key, "must not be empty");
    return text;
}

ContentReader ContentReader::Object(std::string_view key) {
    const json* v = Find(key);
    if (!v) Fail(key, "missing field");
    // The nested reader has a used_ set of its own. This object only marks the key, so unknown
    // fields inside are found only by calling Finish on the nested reader.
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
        // Tested before the constructor, which would accept {} and describe null only as a wrong
        // type. Other non-objects, such as 5, are left for the constructor to refuse.
        if (item.is_null() || (item.is_object() && item.empty())) throw ContentError(file_, where, "empty entry");
        items.emplace_back(file_, item, where);
    }
    return items;
}

const json& ContentReader::Raw(std::string_view key) {
    const json* v = Find(key);
    // The whole field counts as read, so Finish does not look at what is inside it.
    if (!v) Fail(key, "missing field");
    return *v;
}

void ContentReader::Finish() const {
    // Covers this object's own keys only, and stops at the first one that was not read.
    for (auto it = node_->begin(); it != node_->end(); ++it)
        if (!used_.count(it.key())) Fail(it.key(), "unknown field");
}
