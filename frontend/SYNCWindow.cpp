/*
 * Switches between two pages and moves the profile to or from the server through chains of
 * callbacks. StartRecover and SaveProgress reset an attempt counter and ask; the confirmed step
 * transfers at once when logged in, else it starts a login that carries the next step as its
 * callback. The steps are handed out in a form that does nothing once the window is gone. A
 * completed download ends on the recover page, a completed upload on the progress page.
 */
#include "frontend/SYNCWindow.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "frontend/PopUpMsg.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"

void SYNCWindow::OnEnable() {
    // The server column shows the saved copy from the start, not only after a recover.
    if (GameManager* gm = GameManager::Instance) gm->GetRemoteUser();
    GoBack();
}

// The lambda holds a Ref instead of a plain pointer and checks it when called, since a reply or a
// pop-up press can come long after the step was handed out.
std::function<void()> SYNCWindow::Bound(void (SYNCWindow::*step)()) {
    return [self = Ref<SYNCWindow>(this), step] {
        if (SYNCWindow* w = self.get()) (w->*step)();
    };
}

void SYNCWindow::GoBack() {
    if (GameObject* r = recoverWindow.get()) r->SetActive(false);
    if (GameObject* p = progressWindow.get()) {
        // Switching the page off and on enables its objects anew even when it was already showing,
        // which is what refills the summaries.
        p->SetActive(false);
        p->SetActive(true);
    }
}

void SYNCWindow::ShowRecoverWindow() {
    if (GameObject* p = progressWindow.get()) p->SetActive(false);
    if (GameObject* r = recoverWindow.get()) {
        r->SetActive(false);
        r->SetActive(true);
    }
}

void SYNCWindow::OpenRecover() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    gm->GetRemoteUser();
    if (gm->IsServerLoggedIn()) {
        // A last_sync of 0 counts as no copy. A copy synced 600 seconds ago is shown at once; one
        // synced 1500 seconds ago is past the limit of 1200 and is read again first.
        const int64_t lastSync = gm->remoteDataSummary.last_sync;
        if (lastSync > 0 && !Custom::IsPassTime(lastSync, kFreshCopySeconds)) ShowRecoverWindow();
        else gm->GetRemoteProgress(Bound(&SYNCWindow::ShowRecoverWindow));
    } else {
        gm->Login(SocialMediaName::GameServices, Bound(&SYNCWindow::RecoverFromServer), Bound(&SYNCWindow::ShowRecoverWindow));
    }
}

void SYNCWindow::RecoverFromServer() {
    if (GameManager* gm = GameManager::Instance)
        gm->SendSyncServer(ServerSyncType::Read, std::vector<SyncDataType>{SyncDataType::All}, false,
                           Bound(&SYNCWindow::ShowRecoverWindow));
}

void SYNCWindow::StartRecover() {
    // Each new question gives the player a new login attempt.
    downloadDeneme = 0;
    if (PopUpMsg::Instance)
        PopUpMsg::Instance->Message(kCautionTitle, kDownloadQuestion, "", Bound(&SYNCWindow::LocalOverWrite), nullptr,
                                    false, "Confirm", "Cancel", true);
}

void SYNCWindow::LocalOverWrite() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (gm->IsServerLoggedIn()) {
        Download(true);
        return;
    }
    // The first pass without a server login raises the counter from 0 to 1 and logs in; a second
    // one raises it to 2 and stops, so the login callback cannot loop.
    if (++downloadDeneme > 1) return;
    // The services' sign-in calls this again before the server login ends: that call stops at
    // the attempt limit, so the player confirms once more after logging in.
    gm->Login(SocialMediaName::GameServices, Bound(&SYNCWindow::LocalOverWrite), nullptr);
}

void SYNCWindow::Download(bool readFirst) {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Without a copy read yet the download would read the server first and finish later: the
    // read runs here, so the download and its message follow the read's success.
    if (!gm->remoteUser.profile) {
        // The retry passes false, so a read that succeeds but still leaves no profile ends here
        // instead of reading again.
        if (readFirst)
            gm->GetRemoteProgress([self = Ref<SYNCWindow>(this)] {
                if (SYNCWindow* w = self.get()) w->Download(false);
            });
        return;
    }
    gm->OverrideProgress();
    DownloadCompleted();
}

void SYNCWindow::DownloadCompleted() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (TopMsgUI::Instance) TopMsgUI::Instance->Message(TopMsgType::Info, "", kDownloaded);
    gm->GetRemoteUser();
    ShowRecoverWindow();
}

void SYNCWindow::SaveProgress() {
    uploadDeneme = 0;
    if (PopUpMsg::Instance)
        PopUpMsg::Instance->Message(kCautionTitle, kUploadQuestion, "", Bound(&SYNCWindow::RemoteOverWrite), nullptr,
                                    false, "Confirm", "Cancel", true);
}

void SYNCWindow::RemoteOverWrite() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (gm->IsServerLoggedIn()) {
        UploadData();
        return;
    }
    if (++uploadDeneme > 1) return;
    // Unlike the download, the first callback goes straight to the transfer and does not pass the
    // login check and the counter again.
    gm->Login(SocialMediaName::GameServices, Bound(&SYNCWindow::UploadData), Bound(&SYNCWindow::GoBack));
}

void SYNCWindow::UploadData() {
    if (GameManager* gm = GameManager::Instance)
        gm->SendSyncServer(ServerSyncType::Write, std::vector<SyncDataType>{SyncDataType::All}, false,
                           Bound(&SYNCWindow::UploadSucceed));
}

void SYNCWindow::UploadSucceed() {
    GoBack();
    if (TopMsgUI::Instance) TopMsgUI::Instance->Message(TopMsgType::Info, "", kUploaded);
}

void SYNCWindow::ShowServerBussyMessage() {
    // The overlay is lowered before the early return, so it goes away even when no message can be
    // shown.
    Delegates::OnSomethingLoading.Raise(false, "", "", 1.0f, true, 5.0f);
    GameManager* gm = GameManager::Instance;
    if (!TopMsgUI::Instance || !gm) return;
    const int64_t lastSync = gm->profile ? gm->profile->last_sync : 0;
    // The wait is the sync interval minus the time since the last sync: an interval of 300 seconds
    // and a sync 100 seconds ago leave 200.
    const int32_t wait = Custom::ToInt32(static_cast<double>(gm->serverSyncTime() - (Custom::UtcTimestampNow() - lastSync)));
    TopMsgUI::Instance->Message(TopMsgType::Error, "", kServerBusy, Custom::ToReadableTime(wait));
}
