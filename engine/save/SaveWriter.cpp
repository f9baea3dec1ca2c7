/*
 * Holds one encoded value for one key until Save() passes it to the store. Write() fills the
 * encoder, records the kind and sets hasValue_; Save() needs that flag and a store link. Release()
 * clears both, and so does the destructor.
 */
#include "engine/save/SaveWriter.h"

#include <utility>

#include "engine/save/SaveStore.h"

SaveWriter::SaveWriter(SaveStore* store, std::string key, SaveResult state)
    : store_(store), key_(std::move(key)), state_(std::move(state)) {}

// Clearing the source's store_ and hasValue_ leaves only this writer able to commit the value.
SaveWriter::SaveWriter(SaveWriter&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)),
      key_(std::move(other.key_)),
      state_(std::move(other.state_)),
      encoder_(std::move(other.encoder_)),
      kind_(other.kind_),
      hasValue_(std::exchange(other.hasValue_, false)) {}

SaveWriter& SaveWriter::operator=(SaveWriter&& other) noexcept {
    if (this != &other) {
        store_ = std::exchange(other.store_, nullptr);
        key_ = std::move(other.key_);
        state_ = std::move(other.state_);
        encoder_ = std::move(other.encoder_);
        kind_ = other.kind_;
        hasValue_ = std::exchange(other.hasValue_, false);
    }
    return *this;
}

SaveWriter::~SaveWriter() { Release(); }

SaveResult SaveWriter::Save() {
    if (!state_.ok()) return state_;
    if (!store_) return SaveResult::Failure(SaveStatus::Misuse, "writer on \"" + key_ + "\" was released");
    if (!hasValue_) return SaveResult::Failure(SaveStatus::Misuse, "writer on \"" + key_ + "\" holds no value");
    // The value stays held after a commit, so another Save() before Release() commits the same
    // bytes again.
    return store_->Commit(key_, kind_, encoder_.bytes());
}

void SaveWriter::Release() {
    store_ = nullptr;
    hasValue_ = false;
    encoder_.Clear();
}
