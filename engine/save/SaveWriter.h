#pragma once
#include <string>
#include <string_view>

#include "engine/save/SaveCodec.h"
#include "engine/save/SaveResult.h"

class SaveStore;

/// A writer on one key: write one value, Save() to commit it, then release (the destructor
/// releases too). Nothing reaches the disk before Save(); an uncommitted writer leaves the old
/// file as it was.
class SaveWriter {
public:
    SaveWriter(SaveStore* store, std::string key, SaveResult state);
    SaveWriter(SaveWriter&& other) noexcept;
    SaveWriter& operator=(SaveWriter&& other) noexcept;
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;
    ~SaveWriter();

    /// Encodes the key's one value; a second value, or a released writer, is refused.
    template <class T>
    SaveResult Write(const T& value) {
        if (!state_.ok()) return state_;
        if (!store_) return SaveResult::Failure(SaveStatus::Misuse, "writer on \"" + key_ + "\" was released");
        if (hasValue_)
            return SaveResult::Failure(SaveStatus::Misuse, "writer on \"" + key_ + "\" already holds a value");
        encoder_.Clear();
        save_codec::Write(encoder_, value);
        kind_ = save_codec::KindOf<T>();
        hasValue_ = true;
        return SaveResult::Success();
    }

    /// Commits the value: temporary file, flushed, renamed over the key's file.
    SaveResult Save();
    /// Drops the writer's value and its link to the store; safe to call twice.
    void Release();
    const std::string& key() const { return key_; }

private:
    SaveStore* store_ = nullptr;
    std::string key_;
    SaveResult state_;
    SaveEncoder encoder_;
    SaveValueKind kind_ = SaveValueKind::Bool;
    bool hasValue_ = false;
};
