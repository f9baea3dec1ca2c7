#pragma once

class GameObject;
class UIKit;

/// Builds the top message banner ("TopMessage", with TopMsgUI) and the modal pop-up ("PopUp",
/// with PopUpMsg and its buttons "PopUpPositive", "PopUpNegative", "PopUpCancel") under a UI root.
class MessageUIBuilder {
public:
    static void Build(const UIKit& kit, GameObject* uiRoot);
};
