#pragma once
// The journal of a save transaction: which keys the change writes and which it deletes. Its
// file is "RJNL", a format version, the entry count, the entries (one byte for write or
// delete, the key as a 32-bit length and its characters) and a CRC-32 of everything before
// it. A journal that does not decode whole (cut off, damaged) names no committed change.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SaveJournal {
public:
    static constexpr uint16_t kFormatVersion = 1;

    enum class Action : uint8_t { Write = 1, Delete = 2 };
    struct Entry {
        Action action = Action::Write;
        std::string key;
        bool operator==(const Entry&) const = default;
    };

    /// Adds one key's change.
    void Add(Action action, std::string key) { entries_.push_back({action, std::move(key)}); }
    const std::vector<Entry>& entries() const { return entries_; }

    /// The journal file's bytes.
    std::string Encode() const;
    /// Reads a journal file; false with `why` when it is not one whole, undamaged journal.
    static bool Decode(std::string_view bytes, SaveJournal& out, std::string& why);

private:
    std::vector<Entry> entries_;
};
