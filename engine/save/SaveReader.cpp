/*
 * Binds a key to its store and hands file checks and quarantining to that store; moving a reader
 * nulls the source's store link, so only one of the two can reach the store.
 */
#include "engine/save/SaveReader.h"

#include "engine/save/SaveStore.h"

SaveReader::SaveReader(SaveStore* store, std::string key, SaveResult state)
    : store_(store), key_(std::move(key)), state_(std::move(state)) {}

SaveReader::SaveReader(SaveReader&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), key_(std::move(other.key_)), state_(std::move(other.state_)) {}

SaveReader& SaveReader::operator=(SaveReader&& other) noexcept {
    if (this != &other) {
        store_ = std::exchange(other.store_, nullptr);
        key_ = std::move(other.key_);
        state_ = std::move(other.state_);
    }
    return *this;
}

SaveResult SaveReader::LoadPayload(SaveValueKind kind, std::string& payload) {
    return store_->ReadPayload(key_, kind, payload);
}

// Reached after LoadPayload() has succeeded, so the key is already known to be valid.
SaveResult SaveReader::Reject(const std::string& why) { return store_->Quarantine(key_, why); }
