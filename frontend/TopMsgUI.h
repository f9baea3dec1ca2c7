#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class AlphaTweener;
class GameObject;
class TextLabel;
class Transform;

enum class TopMsgType { Info, Error };

/// The top-of-screen message banner, reached through its single instance: slides a one-line
/// info or error message down from `hidePos` to `topAnchor` and, when asked, back after 3 s.
class TopMsgUI : public Behaviour {
public:
    static inline TopMsgUI* Instance = nullptr;

    Ref<GameObject> errorObj;
    Ref<GameObject> infoObj;
    Ref<TextLabel> description;
    /// Local position above the screen where the banner waits.
    Vector3 hidePos{0, 540, 0};
    /// Its local position is where the banner shows.
    Ref<Transform> topAnchor;
    /// Switched on while a message shows.
    Ref<GameObject> button;
    /// The fade of the banner's own object (found when it wakes).
    Ref<AlphaTweener> alphaTweener;

    /// Shows a one-line message (replacing one that shows); `title` is accepted and not shown;
    /// `hide` slides it back after 3 s, otherwise it stays until Hide.
    void Message(TopMsgType msgType, const std::string& title, const std::string& msg,
                 const std::string& replacement = "", bool hide = true);
    /// Slides the message away (0.6 s) and fades it out; the object stays active.
    void Hide();
    /// Slides the message in from `hidePos` (0.3 s) and fades it in; `hide` schedules Hide 3 s later.
    void SetVisible(bool hide);
    /// The text showing now, empty once hidden (for tests and logs).
    const std::string& shownText() const { return shownText_; }
    TopMsgType shownType() const { return shownType_; }

    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    std::string shownText_;
    TopMsgType shownType_ = TopMsgType::Info;
};
