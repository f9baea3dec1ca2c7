#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;

/// The account screen's sync window: a progress page (the device's and the server's summaries,
/// upload) and a recover page (the server's summary, download). Its buttons chain the login,
/// the reads and writes of the profile server and the confirmation pop-ups. Each confirmation
/// allows one login attempt on the way to its transfer.
class SYNCWindow : public Behaviour {
public:
    /// Seconds since the server copy's last sync within which the recover page shows it as is.
    static constexpr int kFreshCopySeconds = 1200;
    static constexpr const char* kCautionTitle = "CAUTION!";
    static constexpr const char* kDownloadQuestion = "Download the save from server and overwrite your current progress?";
    static constexpr const char* kUploadQuestion = "Save your current progress on server?";
    static constexpr const char* kDownloaded = "Account sync completed.";
    static constexpr const char* kUploaded = "Account data uploaded.";
    static constexpr const char* kServerBusy = "Server is bussy. Please try again after %rep_me0%.";

    Ref<GameObject> progressWindow;
    Ref<GameObject> recoverWindow;
    /// Logins tried on the way to a download / an upload since the last confirmation.
    int downloadDeneme = 0;
    int uploadDeneme = 0;

    /// Back to the progress page (its summaries refill).
    void GoBack();
    /// Shows the recover page: at once with a fresh server copy, else after logging in or reading it.
    void OpenRecover();
    void ShowRecoverWindow();
    /// Reads every record group of the server copy, then shows the recover page.
    void RecoverFromServer();
    /// Asks before the download.
    void StartRecover();
    /// The download: the server copy over the local progress (logs in first when needed).
    void LocalOverWrite();
    /// Asks before the upload.
    void SaveProgress();
    /// The upload (logs in first when needed).
    void RemoteOverWrite();
    /// Writes every record group to the server, then UploadSucceed.
    void UploadData();
    void UploadSucceed();
    /// Hides the overlay and says how long until the server takes the next sync.
    void ShowServerBussyMessage();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    /// A call of `step` on this window that does nothing once the window is gone.
    std::function<void()> Bound(void (SYNCWindow::*step)());
    /// The server copy over the local progress; without a copy read yet, reads it first when
    /// `readFirst` (a read that fails ends the download without a word).
    void Download(bool readFirst);
    /// The end of a download: the message, the reloaded server copy and the recover page.
    void DownloadCompleted();
};
