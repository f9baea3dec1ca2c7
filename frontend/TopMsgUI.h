#pragma once
#include <string>

#include "engine/core/Behaviour.h"

enum class TopMsgType { Info, Error };

/// The top-of-screen message banner, reached through its single instance.
class TopMsgUI : public Behaviour {
public:
    static inline TopMsgUI* Instance = nullptr;
    /// Shows a one-line message; `title` is accepted and not shown; `hide` slides it back after 3 s.
    void Message(TopMsgType msgType, const std::string& title, const std::string& msg,
                 const std::string& replacement = "", bool hide = true);
    /// Takes the message away.
    void Hide() { shownText_.clear(); }
    /// The text last shown (for the renderer of the banner and for tests).
    const std::string& shownText() const { return shownText_; }
    TopMsgType shownType() const { return shownType_; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    std::string shownText_;
    TopMsgType shownType_ = TopMsgType::Info;
};
