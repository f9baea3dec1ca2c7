/*
 * Converts a journal's entries to checksummed bytes and back. Decode checks length, magic,
 * checksum and version before it reads entries, and it hands over a result only when all of them
 * are valid. Its reason comes from its own checks or from the decoder's first failure.
 */
#include "engine/save/SaveJournal.h"

#include <cstring>

#include "engine/save/SaveDecoder.h"
#include "engine/save/SaveEncoder.h"
#include "engine/save/SaveFileIo.h"
#include "engine/save/SaveStore.h"

namespace {
constexpr char kMagic[4] = {'R', 'J', 'N', 'L'};
}

std::string SaveJournal::Encode() const {
    SaveEncoder out;
    out.bytes().append(kMagic, 4);
    out.Unsigned(kFormatVersion, 2);
    out.Count(entries_.size());
    for (const Entry& e : entries_) {
        out.U8(static_cast<uint8_t>(e.action));
        out.Text(e.key);
    }
    // The checksum is computed before its own four bytes are appended, so it covers all that
    // precedes it.
    out.Unsigned(save_io::Crc32(out.bytes()), 4);
    return out.bytes();
}

bool SaveJournal::Decode(std::string_view bytes, SaveJournal& out, std::string& why) {
    // Even a journal without entries takes 10 + 4 = 14 bytes.
    constexpr size_t kHead = 4 + 2 + 4, kCrc = 4;
    if (bytes.size() < kHead + kCrc) {
        why = "journal of " + std::to_string(bytes.size()) + " bytes is cut off";
        return false;
    }
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) {
        why = "not a save journal";
        return false;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - kCrc);
    SaveDecoder crc(bytes.substr(body.size()));
    uint64_t stored = 0;
    crc.Unsigned(stored, 4);
    if (save_io::Crc32(body) != stored) {
        why = "journal checksum mismatch";
        return false;
    }
    SaveDecoder in(body.substr(4));
    uint64_t version = 0;
    size_t count = 0;
    in.Unsigned(version, 2);
    if (version != kFormatVersion) {
        why = "unknown journal version " + std::to_string(version);
        return false;
    }
    SaveJournal journal;
    // The smallest entry is 5 bytes, one for the action and four for the length of an empty key.
    if (in.Count(count, 5)) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t action = 0;
            std::string key;
            if (!in.U8(action) || !in.Text(key)) break;
            if (action != static_cast<uint8_t>(Action::Write) && action != static_cast<uint8_t>(Action::Delete))
                in.Fail("journal entry " + std::to_string(i) + " has unknown action " + std::to_string(action));
            else if (!SaveStore::IsValidKey(key))
                in.Fail("journal entry " + std::to_string(i) + " names an invalid key");
            else
                journal.Add(static_cast<Action>(action), std::move(key));
            if (in.failed()) break;
        }
    }
    // Leftover bytes mean that the count and the contents disagree, even though the checksum
    // matched.
    if (!in.failed() && in.remaining() != 0) in.Fail("journal has " + std::to_string(in.remaining()) + " bytes left over");
    if (in.failed()) {
        why = in.error();
        return false;
    }
    // Assigned last, so a failed decode leaves the caller's journal as it was.
    out = std::move(journal);
    return true;
}
