#include "frontend/MenuManager.h"

void MenuManager::OnMenuButtonClicked(MenuWindow _window, MenuNode* _node) { (void)_window, (void)_node; }
void MenuManager::OpenMenuWindow(MenuWindow& _window, bool fromHistory) { (void)_window, (void)fromHistory; }
void MenuManager::GoBack(bool removeFromHistory) { (void)removeFromHistory; }
void MenuManager::ShowMainScreen() {}
void MenuManager::OpenEventsWindow() {}
void MenuManager::LoadGarage() {}
void MenuManager::CloseGarage() {}
void MenuManager::ShowHideMenuObjs(const std::optional<std::vector<Ref<GameObject>>>& objs, bool show) {
    (void)objs, (void)show;
}
void MenuManager::ShowAssistInfo(std::function<void()> m_action) { (void)m_action; }
void MenuManager::OnRewardedComplete(const std::string& network, RewardedResponse response) {
    (void)network, (void)response;
}
void MenuManager::Cikiyor() {}
void MenuManager::Awake() {
    MenuUIManager::Awake();
    Instance = this;
}
void MenuManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void MenuManager::OnApplicationQuit() {}
void MenuManager::OnApplicationFocus(bool focused) { (void)focused; }
