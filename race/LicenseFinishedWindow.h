#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LicenseCourseObj;
class LicenseUIManager;
class MenuTree;
class TextLabel;

/// The licence-passed window: the congratulation with the licence's name and its card; back
/// returns to the course list, the bonus button opens the bonus-car window.
class LicenseFinishedWindow : public Behaviour {
public:
    /// The card of one licence, shown only for that licence.
    struct LicenseCard {
        std::string licenseName;
        Ref<GameObject> licenseCard;
    };

    Ref<TextLabel> licenseName;
    std::vector<LicenseCard> licenseCards = std::vector<LicenseCard>(4);
    Ref<MenuTree> m_menuTree;
    Ref<LicenseUIManager> m_manager;
    Ref<LicenseCourseObj> lastCourse;
    /// The button that opens the bonus-car window: shown only when the licence has a bonus car.
    Ref<GameObject> bonusButton;

    MenuTree* menuTree();
    /// The licence UI manager among the parents.
    LicenseUIManager* manager();

    void Open(LicenseCourseObj* obj);
    void Close();
    void Hide();
    bool isOpen() const;
    /// Back to the course list at the last course.
    void BackButtonClicked();

    bool takesStepCallbacks() const override { return false; }
};
