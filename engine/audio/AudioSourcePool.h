#pragma once
#include <vector>

/// Recycles OpenAL sources so that sound sources created and destroyed every frame cost a few
/// parameter calls instead of source generation. Needs the device's context to be current.
class AudioSourcePool {
public:
    /// Hands out at most `capacity` AL sources at once.
    explicit AudioSourcePool(int capacity);
    /// Deletes every AL source made (the context must still exist).
    ~AudioSourcePool();
    AudioSourcePool(const AudioSourcePool&) = delete;
    AudioSourcePool& operator=(const AudioSourcePool&) = delete;

    /// A stopped AL source with default parameters, or 0 when every source is in use.
    unsigned int Acquire();
    /// Stops the source, detaches its buffer, resets it and keeps it for the next Acquire.
    void Release(unsigned int source);

    int inUse() const { return inUse_; }
    /// AL sources generated so far (in use or free).
    int created() const { return static_cast<int>(all_.size()); }
    int capacity() const { return capacity_; }

private:
    int capacity_;
    int inUse_ = 0;
    std::vector<unsigned int> free_;
    std::vector<unsigned int> all_;
};
