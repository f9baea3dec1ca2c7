#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/CupType.h"
#include "foundation/Operation.h"
#include "foundation/PriceType.h"
#include "foundation/SocialMediaName.h"
#include "profile/UserBase.h"
#include "services/KelOyun.h"

class Season;
class SaveTransaction;
class Sprite;
class OyunlarimizListe;
struct LicenseCourse;
class License;
class Track;
class Vehicle;

/// The single persistent manager object: start-up, option handlers, game-services glue and the
/// launch of a race (the wait after the garage, the loading overlay, the track scene load).
class GameManager : public UserBase {
public:
    static inline GameManager* Instance = nullptr;
    /// The promoted games' limits until the server sends its own: least seconds between two
    /// showings, most showings.
    static constexpr int kOyunlarimizIntervalDefault = 240;
    static constexpr int kOyunlarimizMaxGosterimDefault = 3;
    static inline bool OyunlarimizCekildi = false;
    static inline int OyunlarimizInterval = kOyunlarimizIntervalDefault;
    static inline int OyunlarimizMaxGosterim = kOyunlarimizMaxGosterimDefault;
    static inline std::vector<KelOyun> OyunlarimizListesi;
    static inline int OyunlarimizGosterimSayisi = 0;
    static inline Season* selectedMenuSeason = nullptr;
    static inline bool optionsListenersAttached = false;
    static inline bool socialListenersAttached = false;

    Ref<OyunlarimizListe> oyunlarimizBannerUI;
    Season* selectedMenuSeasonDebug = nullptr;
    /// A catalogue car driven in place of the current vehicle for this run only (empty: none).
    std::string runVehicleId;
    bool Ready() const { return ready_; }
    void setReady(bool r) { ready_ = r; }

    // Options (stored in the player's options record; not saved here).
    void ChangeSteeringSens(float steerSens) { options.steeringSens = steerSens; }
    void ChangeTiltSens(float tiltSens) { options.tiltSens = tiltSens; }
    void ChangeControl(Control control) { options.ctrl = control; }
    void SaveCamera(int cameraInd) { options.currentCamInd = cameraInd; }
    void ChangeAssistState(bool state);
    void OnSoundtrackStateChanged(bool val);
    void OnUISoundChanged(bool active);
    void OnSoundFxStateChanged(bool active);
    void OnCameraDOFChanged(bool active) { options.dof = active; }
    void OnVolumeChanged(float val);
    void AttachOptionsListeners();
    void DetachOptionsListeners();

    // Game services.
    void SocialInit();
    void AttachSocialListeners();
    void DetachSocialListeners();
    void OnServiceLoggedIn(SocialMediaName media, bool success);
    void ShowLeaderboard(const std::string& leaderboardId);
    const std::vector<Achievement>& achievements() const;
    Achievement* FindAchievement(const std::string& id);
    void CompleteAchievement(const std::string& identifier, bool showBanner);
    void SubmitCompleteAchievement(const std::string& identifier);

    // Money, vehicles and progress (GameManagerProgress.cpp).
    /// Commits a change that saves several records at once; when it does not reach the disk the
    /// log says why and the player is warned (once per session). False then.
    bool CommitProfileChange(SaveTransaction& change);
    /// Adds, subtracts or sets an amount of the currency (no bounds), saves and announces it.
    void UpdateMoney(int amount, PriceType type, Operation operation);
    /// The owned record of that vehicle, or null when not owned.
    const UserVehicle* GetUserVehicleById(const std::string& vehicleId) const;
    UserVehicle* GetUserVehicleById(const std::string& vehicleId);
    /// The owned record of the current vehicle, or null.
    const UserVehicle* GetUserCurrentVehicle() const;
    /// The catalogue vehicle of that id; null (and a log line) when the catalogue has none.
    const Vehicle* GetVehicleById(const std::string& vehicleId) const;
    /// The catalogue vehicle of the current vehicle id, or null.
    const Vehicle* GetUserCurrentVehicleDetails() const;
    /// The owned record's last upgrade index; -1 when not owned.
    int GetUserVehicleLastUpgradeInd(const std::string& vehicleId) const;
    /// The owned record's level; 0 when not owned.
    int GetUserVehicleLastUpgradeLevel(const std::string& vehicleId) const;
    bool HasVehicleSticker(const std::string& vehicleId, const std::string& id) const;
    bool HasVehicleStyle(const std::string& vehicleId, const std::string& id) const;
    /// The first free colour's id; the first colour's id when none is free; empty without colours.
    std::string FindFreeVehicleColor(const std::string& vehicleId) const;
    /// The catalogue vehicle at that position; any other index gives the first (null: empty catalogue).
    const Vehicle* GetVehicleByInd(int index) const;
    int VehicleCount() const;
    const Vehicle* GetDefaultVehicle() const;
    /// Puts the vehicle's menu icon on the sprite; an unknown id uses the default vehicle.
    void SetVehicleIcon(const std::string& vehicle_id, Sprite* sprite) const;
    /// The catalogue track of that scene name, or null.
    Track* FindTrackByName(const std::string& sceneName) const;

    /// Buys a catalogue car at its price; refused (nothing paid) when unaffordable, already
    /// owned, unknown to the catalogue or when the purchase cannot be saved.
    bool UnlockVehicle(const Vehicle* car);
    /// Buys the next upgrade of an owned car; refused without paying when unaffordable, not
    /// owned or when the purchase cannot be saved.
    bool UpgradeVehicle(const std::string& vehicleId, int lastUpgradeInd, int price, PriceType priceType);
    void UpgradeVehiclePromo(const std::string& vehicleId, int lastUpgradeInd);
    void UnlockPromoVehicle(const Vehicle* car);
    /// Adds a licence bonus car or a daily-reward car and makes it current.
    void UnlockBonusVehicle(const Vehicle* car);
    void SelectVehicle(const std::string& vehicleId, const std::string& styleId);
    void SetVehiclePaintStyle(const std::string& vehicleId, const std::string& styleId);
    /// Buys and applies a paint style; refused without paying when unaffordable, not owned or
    /// when the purchase cannot be saved.
    bool BuyVehiclePaintStyle(const std::string& styleId, int price, PriceType priceType, const std::string& vehicleId);

    /// "%NN" of the career done; "" at 0 % and when the catalogue has no events.
    std::string GetCareerProgress() const;
    Season* GetPrevSeason(const Season* s) const;
    /// Records the current career event as completed unless its season or it already is.
    void CompleteCurrentEvent();
    bool HasAnyLicense() const;
    License* GetPrevLicense(const License* l) const;
    int WaitingLCoursesCount() const;
    LicenseCourse* FindNextCourse(License* m_license) const;
    /// Records the current course's result; true when its licence became completed.
    bool CompleteCurrentCourse(float m_score, CupType m_cup, bool m_wonCup);
    bool SetNextCourse();

    // Race launch and scene changes.
    void StartGameShedule(float waitTime);
    Routine StartGameCo(float waitTime);
    void StartLicenseGame(License* m_license, LicenseCourse* m_course);
    void LoadGame(float delay, bool showLoading);
    /// Loads the level's track scene; an empty name hides the overlay and logs an error.
    void GoToTrack();
    void BackToMainMenu(float delay);
    void GoToMenu();
    void IncreaseGameCount();
    bool CheckServerConnection();
    void ShowLoadingScreen(const std::vector<std::string>* msgs);
    Routine StartLoadingScreens(std::vector<std::string> msgs);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct PurchaseUndo;
    /// What a purchase may change, to put back when its save fails.
    PurchaseUndo BeginPurchase(const std::string& upgradedVehicleId) const;
    /// Commits the purchase; when that fails, restores the finance, the inventory and the car's
    /// technical level and returns false.
    bool FinishPurchase(SaveTransaction& change, const PurchaseUndo& undo, PriceType priceType);

    bool ready_ = false;
};
