#include "scenes/AccountUIBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuButton.h"
#include "foundation/MenuGoBackButton.h"
#include "foundation/MenuTree.h"
#include "frontend/CancelSyncProfile.h"
#include "frontend/DownloadCloudDataButton.h"
#include "frontend/SYNCWindow.h"
#include "frontend/SyncProgressButton.h"
#include "frontend/UploadCloudDataButton.h"
#include "frontend/UserProgressWindowUI.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;

// Window layout (UI units): a panel 1240 x 820, inside the 4:3 edge; the pages' buttons share one
// row at the bottom with the window's close button.
constexpr int kWindowW = 1240, kWindowH = 820;
constexpr float kTitleY = 330;
constexpr float kButtonY = -300;
constexpr int kButtonW = 340;
constexpr float kButtonStep = 380;  // the row's left and right buttons sit this far from the centre
constexpr float kColumnX = 300;
constexpr int kSummaryW = 560, kSummaryH = 470;
constexpr float kSummaryY = 20;

// Draw order inside the window's panel (the kit's buttons draw at 2 and their labels at 3).
enum Depth { kPlate = 1, kText = 4 };

// Dark text on a light plate: no shadow (it blurs dark letters).
TextLabel* PlateText(const std::string& name, GameObject* parent, const std::string& text, float x, float y, int w,
                     int size, TextLabel::Alignment align) {
    TextLabel* l = Kit::Label(name, parent, text, x, y, w, size, kText, Kit::kDarkText);
    l->effectStyle = TextLabel::Effect::None;
    l->setAlignment(align);
    return l;
}

// A summary plate: its heading, then one caption and value per row, filled by its component.
UserProgressWindowUI* Summary(const Kit& k, const std::string& name, GameObject* page, const std::string& heading,
                              UserProgressWindowUI::SyncType type, float x) {
    GameObject* go = Kit::Node(name, page, x, kSummaryY);
    k.Image("Plate", go, "panel_light", 0, 0, kSummaryW, kSummaryH, Color::white(), kPlate);
    PlateText("Heading", go, heading, 0, kSummaryH / 2 - 50, kSummaryW - 40, 46, TextLabel::Alignment::Center);
    auto* summary = go->AddComponent<UserProgressWindowUI>();
    summary->syncType = type;
    const struct {
        const char* name;
        const char* caption;
        Ref<TextLabel>* value;
    } rows[] = {{"LastSync", "LAST SYNC", &summary->lastSync},
                {"Coins", "COINS", &summary->coins},
                {"Vehicles", "VEHICLES", &summary->vehicles},
                {"Events", "EVENTS", &summary->events},
                {"Licences", "LICENCES", &summary->licenses}};
    float y = kSummaryH / 2 - 125;
    constexpr float kCaptionX = -kSummaryW / 2 + 30, kValueX = kSummaryW / 2 - 30;
    for (const auto& row : rows) {
        PlateText(std::string(row.name) + "Caption", go, row.caption, kCaptionX + 95, y, 190, 32, TextLabel::Alignment::Left);
        *row.value = PlateText(std::string(row.name) + "Value", go, "", kValueX - 150, y, 300, 32, TextLabel::Alignment::Right);
        y -= 72;
    }
    return summary;
}

Button* Named(Button* b, const std::string& name) {
    b->gameObject()->setName(name);
    return b;
}
}  // namespace

std::vector<MenuTree*> AccountUIBuilder::Build(const UIKit& k, GameObject* windows, MenuTree* mainMenu) {
    MenuTree* tree = k.Window("SyncWindow", windows, "ACCOUNT", 20);
    tree->window.menuTree = tree;
    tree->window.self = tree->gameObject();
    tree->window.titleLocalizeKey = "ACCOUNT";
    GameObject* go = tree->gameObject();
    // The kit's window is made larger for two summaries side by side.
    if (Sprite* bg = go->GetComponentInChildren<Sprite>(true)) bg->SetDimensions(kWindowW, kWindowH);
    if (TextLabel* title = go->GetComponentInChildren<TextLabel>(true))
        title->transform()->setLocalPosition({0, kTitleY, 0});
    auto* sync = go->AddComponent<SYNCWindow>();

    // Both pages start hidden: the window shows the progress page each time it opens.
    GameObject* progress = Kit::Node("ProgressPage", go, 0, 0, false);
    Summary(k, "DeviceSummary", progress, "DEVICE", UserProgressWindowUI::SyncType::Local, -kColumnX);
    Summary(k, "ServerSummary", progress, "SERVER", UserProgressWindowUI::SyncType::Cloud, kColumnX);
    Button* upload = Named(k.Action("UPLOAD", progress, "button_green", -kButtonStep, kButtonY, *sync,
                                    &SYNCWindow::SaveProgress, kButtonW),
                           "SyncUploadButton");
    upload->gameObject()->AddComponent<SyncProgressButton>();
    upload->gameObject()->AddComponent<UploadCloudDataButton>();
    Named(k.Action("RECOVER", progress, "button", 0, kButtonY, *sync, &SYNCWindow::OpenRecover, kButtonW),
          "SyncRecoverButton");

    GameObject* recover = Kit::Node("RecoverPage", go, 0, 0, false);
    Summary(k, "RecoverSummary", recover, "SERVER", UserProgressWindowUI::SyncType::Cloud, 0);
    Button* download = Named(k.Action("DOWNLOAD", recover, "button_green", -kButtonStep, kButtonY, *sync,
                                      &SYNCWindow::StartRecover, kButtonW),
                             "SyncDownloadButton");
    download->gameObject()->AddComponent<DownloadCloudDataButton>();
    Named(k.Action("BACK", recover, "button", 0, kButtonY, *sync, &SYNCWindow::GoBack, kButtonW), "SyncBackButton");
    sync->progressWindow = progress;
    sync->recoverWindow = recover;

    // Closing saves the profile and steps back through the menu's stack.
    Button* close = Named(k.Action("CLOSE", go, "button_orange", kButtonStep, kButtonY, kButtonW), "SyncCloseButton");
    close->gameObject()->AddComponent<CancelSyncProfile>();
    auto* goBack = close->gameObject()->AddComponent<MenuGoBackButton>();
    close->onClick.emplace_back(goBack, &MenuGoBackButton::OnClick);

    if (mainMenu) {
        Button* open = Named(k.Action("ACCOUNT", mainMenu->gameObject(), "button", -560, 250, 260), "AccountButton");
        auto* nav = open->gameObject()->AddComponent<MenuButton>();
        nav->windowUI = tree;
        nav->SetProperties(tree->window, nullptr);
        open->onClick.emplace_back(nav, &MenuButton::OnClick);
    }
    return {tree};
}
