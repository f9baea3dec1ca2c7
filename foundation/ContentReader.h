#pragma once
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

/// Reads one JSON object of a content file into typed fields. Every failure throws a
/// ContentError naming the file and the field's path. Absent optional fields keep the value the
/// caller put there (the record's default); Finish() refuses fields the reader never asked for,
/// so a misspelt name is reported instead of silently ignored.
class ContentReader {
public:
    /// Reads the object at path (empty for the file's root); throws unless node is an object.
    ContentReader(std::string file, const nlohmann::json& node, std::string path = "");

    /// Parses the text of a content file named `file`; bad JSON and numbers beyond the range of
    /// a double throw a ContentError naming the line and column or the field.
    static nlohmann::json Parse(const std::string& file, const std::string& text);
    /// Parses a definition file (a track or car) into its root object; faults of the whole file
    /// are reported against the field "(file)".
    static nlohmann::json ParseDefinition(const std::string& file, const std::string& text);
    /// Reads and parses dir/file; `file` (a path relative to the content dir) names it in errors.
    static nlohmann::json ReadFile(const std::string& dir, const std::string& file);
    /// True for a safe id: 1..64 characters of [A-Za-z0-9_-], so it can never change a path.
    static bool IsSafeId(std::string_view id);

    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    /// The path of a field of this object ("tracks[2].sceneName").
    std::string FieldPath(std::string_view key) const;
    bool Has(std::string_view key) const;

    /// Optional fields: leave out to keep the value already in out.
    void Read(std::string_view key, int& out);
    void Read(std::string_view key, float& out);
    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, std::string& out);
    /// Optional numbers that must lie within lo..hi (integers are checked as integers).
    void Read(std::string_view key, int& out, long long lo, long long hi);
    void Read(std::string_view key, float& out, float lo, float hi);
    /// A point or direction as [x, y, z].
    void Read(std::string_view key, Vector3& out);
    /// Required id (see IsSafeId).
    std::string RequireId(std::string_view key);
    /// A colour as [r, g, b] or [r, g, b, a], each 0..1.
    void Read(std::string_view key, Color& out);
    /// A list of colours.
    void Read(std::string_view key, std::vector<Color>& out);
    void Read(std::string_view key, std::vector<std::string>& out);
    /// A curve as a list of keys [time, value] or [time, value, inTangent, outTangent], times increasing.
    void Read(std::string_view key, AnimationCurve& out);
    /// An enumeration by the name of its value; names are listed in value order.
    template <class E>
    void ReadEnum(std::string_view key, E& out, std::initializer_list<std::string_view> names) {
        int index = static_cast<int>(out);
        if (ReadEnumIndex(key, index, names)) out = static_cast<E>(index);
    }

    /// Required non-empty text.
    std::string RequireString(std::string_view key);
    /// Required field: throws "missing field" when absent.
    void Require(std::string_view key) const;

    /// A nested object; throws when absent.
    ContentReader Object(std::string_view key);
    /// The elements of an array of objects; absent gives none. A null or {} element is an
    /// empty catalogue entry and is refused.
    std::vector<ContentReader> Objects(std::string_view key);
    /// Marks a field as read without reading it (for fields handled by the caller).
    const nlohmann::json& Raw(std::string_view key);

    /// Throws a ContentError for a field of this object (empty key: the object itself).
    [[noreturn]] void Fail(std::string_view key, const std::string& reason) const;
    /// Throws when a condition on a field does not hold.
    void Check(bool ok, std::string_view key, const std::string& reason) const {
        if (!ok) Fail(key, reason);
    }
    /// Refuses the fields of this object that were never read.
    void Finish() const;

    /// A finite float at `where` (a field path for errors).
    float NumberAt(const nlohmann::json& v, const std::string& where) const;
    /// [x, y, z] at `where`, each component finite.
    Vector3 VectorAt(const nlohmann::json& v, const std::string& where) const;

private:
    const nlohmann::json* Find(std::string_view key);
    bool ReadEnumIndex(std::string_view key, int& index, std::initializer_list<std::string_view> names);
    Color ColorAt(const nlohmann::json& v, const std::string& where) const;

    std::string file_;
    const nlohmann::json* node_;
    std::string path_;
    std::set<std::string, std::less<>> used_;
};
