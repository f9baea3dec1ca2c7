#pragma once
#include <string>
#include <utility>

#include "engine/save/SaveCodec.h"
#include "engine/save/SaveResult.h"

class SaveStore;

/// A reader on one key: read its one value, then release (the destructor releases too).
class SaveReader {
public:
    SaveReader(SaveStore* store, std::string key, SaveResult state);
    SaveReader(SaveReader&& other) noexcept;
    SaveReader& operator=(SaveReader&& other) noexcept;
    SaveReader(const SaveReader&) = delete;
    SaveReader& operator=(const SaveReader&) = delete;
    ~SaveReader() = default;

    /// Reads the key's value into `out`, which changes only on Ok. Missing when the key has no
    /// file; Corrupt (file moved aside as "<key>.bad" or ".bad.N") when it does not decode as a T.
    template <class T>
    SaveResult Read(T& out) {
        if (!state_.ok()) return state_;
        if (!store_) return SaveResult::Failure(SaveStatus::Misuse, "reader on \"" + key_ + "\" was released");
        std::string payload;
        SaveResult r = LoadPayload(save_codec::KindOf<T>(), payload);
        if (!r.ok()) return r;
        SaveDecoder in(payload);
        T value{};
        if (save_codec::Read(in, value) && in.remaining() != 0)
            in.Fail(std::to_string(in.remaining()) + " bytes left over after the value");
        if (in.failed()) return Reject(in.error());
        out = std::move(value);
        return SaveResult::Success();
    }

    /// Drops the link to the store; safe to call twice.
    void Release() { store_ = nullptr; }
    const std::string& key() const { return key_; }

private:
    SaveResult LoadPayload(SaveValueKind kind, std::string& payload);
    SaveResult Reject(const std::string& why);

    SaveStore* store_ = nullptr;
    std::string key_;
    SaveResult state_;
};
