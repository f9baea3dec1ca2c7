#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class TextLabel;

/// A label that counts from 0 up to a target over `duration` seconds with the counter sound on
/// while it climbs (the results windows' money earned).
class CountToValue : public Behaviour {
public:
    /// Text of a value (the counters show amounts through Currency).
    using Formatter = std::function<std::string(int32_t)>;

    Ref<TextLabel> label;
    float duration = 1.5f;
    /// The value the count has reached: 0 when a count starts, the target at its end.
    int64_t score = 0;
    Coroutine saydir;
    Formatter m_formatterFunc;
    int64_t cachedTragetValue = 0;
    Formatter cachedFormatterFunc;

    /// The amount with thousands separators ("0" for 0 or less).
    static std::string Currency(int32_t value);

    /// After `delay` scaled seconds, counts from 0 to `targetValue` (a target of 0 leaves the label as it is).
    void StartCounting(int64_t targetValue, float delay, Formatter formatterFunc);
    /// Shows the value without counting: 0.4 s later while the object is active, at once when it is not.
    void SetValue(int64_t targetValue, Formatter formatterFunc);
    /// Stores a target and formatter for StartPreparedCounting.
    void PrepareCounting(int64_t targetValue, Formatter formatterFunc);
    /// Counts to the prepared target at once.
    void StartPreparedCounting();
    /// Stops the running count where it stands and silences the counter.
    void Stop();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine CountTo(int64_t targetValue, float delay);
    Routine SetVal(int64_t targetValue, Formatter formatterFunc);
    /// The label shows formatter(value); a value outside 32 bits cannot be formatted and is skipped.
    void Show(int64_t value, const Formatter& formatter);
    Coroutine setVal_;
};
