#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CountToValue;
class LicenseCourseObj;
class LicenseResultCup;
class MenuTree;
class TextLabel;

/// How a licence course went: passed, failed or crashed, the time, the three cup rows with the
/// won one highlighted, and the money earned counted up.
class LicenseCourseResultWindow : public Behaviour {
public:
    /// Seconds after the window shows before the money starts counting.
    static constexpr float kMoneyDelay = 0.3f;

    Ref<TextLabel> title, scoreSuccess, scoreFailed;
    Ref<GameObject> success, failed, crashed;
    Ref<GameObject> scoreObj;  // the time display
    Ref<CountToValue> money;
    Ref<LicenseResultCup> goldCup, silverCup, bronzeCup;
    Ref<MenuTree> m_menuTree;
    int moneyCount = 0;  // counted when the window is enabled

    MenuTree* menuTree();

    /// Fills the window from the course object and the race result, then opens it.
    void Open(LicenseCourseObj* obj);
    /// Closes while shown: the course sounds stop and the 3D cup hides.
    void Close();
    /// The same at once.
    void Hide();
    bool isOpen() const;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    /// The outcome, the time, the cup rows and the money to count.
    void Fill(LicenseCourseObj& obj);
    void ShowMoney();
};
