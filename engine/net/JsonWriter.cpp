/*
 * Builds JSON by appending straight to out_, with no tree behind it. The value methods call
 * BeforeValue, which picks the separator from two pieces of state: first_, a stack with one flag
 * per open container, and afterKey_, which Key sets so that its value gets no comma. Nesting is
 * not checked, so callers must match each Begin with its End and follow each Key with one value.
 */
#include "engine/net/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendU16(std::string& out, uint32_t unit) {
    out += "\\u";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
}

// Decodes one UTF-8 sequence at s[i]; returns its length (0 when malformed) and the code point.
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    size_t len = 0;
    uint32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 AF would decode to 0x2F, below the two-byte minimum
    // of 0x80. Surrogates and values past the end of Unicode are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

void JsonWriter::AppendString(std::string& out, std::string_view s) {
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            default: break;
        }
        if (c >= ' ' && c <= '~') {
            out += c;
            ++i;
            continue;
        }
        uint32_t cp = 0;
        const size_t len = DecodeUtf8(s, i, cp);
        if (len == 0) {
            AppendU16(out, 0xFFFD);  // malformed byte: replaced, never passed through raw
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendU16(out, 0xD800 + (cp >> 10));
            AppendU16(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendU16(out, cp);
        }
        i += len;
    }
    out += '"';
}

// Key calls this too, so in an object the comma lands before the name, not the value. At top level
// the stack is empty and nothing is written.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ", ";
        first_.back() = false;
    }
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool v) {
    BeforeValue();
    out_ += v ? "true" : "false";
}

void JsonWriter::Int(int64_t v) {
    BeforeValue();
    // The longest 64-bit integer text is 20 characters, so the conversion cannot run out of room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void JsonWriter::UInt(uint64_t v) {
    BeforeValue();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void JsonWriter::Float(float v) {
    // Null writes its own separator, so this must return before the BeforeValue call below.
    if (!std::isfinite(v)) return Null();
    if (v == 0) v = 0;  // "-0" would parse back as the integer 0 and re-encode differently
    BeforeValue();
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void JsonWriter::Double(double v) {
    if (!std::isfinite(v)) return Null();
    if (v == 0) v = 0;
    BeforeValue();
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    AppendString(out_, utf8);
}

void JsonWriter::Raw(std::string_view encoded) {
    BeforeValue();
    out_ += encoded;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    // Pushed only after BeforeValue, which has to act on the enclosing container's flag.
    first_.push_back(true);
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendString(out_, name);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::EndObject() {
    out_ += '}';
    // This uncovers the parent's flag, already cleared when the object was opened, so the next
    // sibling gets its ", ".
    if (!first_.empty()) first_.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    first_.push_back(true);
}

void JsonWriter::EndArray() {
    out_ += ']';
    if (!first_.empty()) first_.pop_back();
}
