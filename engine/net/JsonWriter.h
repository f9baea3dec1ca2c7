#pragma once
// Writer of the game server's JSON dialect: members and elements joined by ", ", a member name
// followed by ":" with no space, no other white space. Strings escape \" \\ \b \t \n \f \r and
// write every other character outside space..'~' as \u with four lowercase hex digits (UTF-8
// decoded; characters above U+FFFF as a surrogate pair; malformed UTF-8 as \ufffd). Numbers use
// "." and the shortest text that reads back to the same float or double; negative zero is
// written "0" so that parsing and re-encoding a reply gives the same text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    /// Writes null.
    void Null();
    /// Writes true or false.
    void Bool(bool v);
    /// Writes a signed integer.
    void Int(int64_t v);
    /// Writes an unsigned integer.
    void UInt(uint64_t v);
    /// Writes the shortest text that reads back as the same float; NaN and infinities as null.
    void Float(float v);
    /// Writes the shortest text that reads back as the same double; NaN and infinities as null.
    void Double(double v);
    /// Writes a string (UTF-8 in, escaped out).
    void String(std::string_view utf8);
    /// Writes an already encoded value as it is.
    void Raw(std::string_view encoded);

    /// Opens an object; members follow as Key() then a value.
    void BeginObject();
    /// Writes a member name; the next value is its value.
    void Key(std::string_view name);
    void EndObject();
    void BeginArray();
    void EndArray();

    const std::string& str() const { return out_; }
    std::string Take() { return std::move(out_); }

    /// Appends `utf8` to `out` as a quoted, escaped JSON string.
    static void AppendString(std::string& out, std::string_view utf8);

private:
    void BeforeValue();

    std::string out_;
    std::vector<bool> first_;  // one entry per open container: no member written yet
    bool afterKey_ = false;
};
