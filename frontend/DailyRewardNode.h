#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/BoundCall.h"
#include "foundation/DailyReward.h"

class Button;
class DailyRewardList;
class GameObject;
class Sprite;
class TextLabel;
class Vehicle;

/// One day of the daily-reward window: the day's title, a coin or a car face, and either the
/// claim button (the first day not yet claimed) or the locked mark. Tile: locked, or open ->
/// claimed. Claiming grants the reward and records the claim in one save, then hands the
/// server's notice to the window.
class DailyRewardNode : public Behaviour {
public:
    /// A face of the tile: its object and picture.
    struct RewardObj {
        Ref<GameObject> self;
        Ref<Sprite> img;
        /// Shows or hides the face.
        void SetState(bool active) const;
    };
    struct CarReward : RewardObj {
        Ref<TextLabel> brand, model;
        /// The title strip, tinted with the day's colour.
        Ref<Sprite> titleSprite;
        /// The catalogue car of the day (null when the catalogue has no such car).
        const Vehicle* vehicle = nullptr;
        /// Fills the face from the day; a car missing from the catalogue hides it and returns false.
        bool Set(const DailyReward& r);
    };
    struct CoinReward : RewardObj {
        Ref<TextLabel> coinAmount;
        void Set(const DailyReward& r);
    };

    /// The title of a tile: this and the day's number from 1.
    static constexpr const char* kDayTitle = "DAY ";

    Ref<TextLabel> title;
    Ref<Button> claimButton;
    Ref<GameObject> lockedButton;
    CarReward car;
    CoinReward coin;
    DailyReward reward;
    /// The claim handler on claimButton while the tile is open.
    BoundCall click;
    /// The tile has been filled.
    bool setted = false;
    /// This tile's reward was taken.
    bool claimed = false;
    /// The window the tile belongs to (found among the parents when not set).
    Ref<DailyRewardList> list;

    /// Fills the tile for day `index` (from 0); only an `opened` tile can be claimed.
    void Set(bool opened, int index, const DailyReward& m_reward);
    /// The claim button: grants the day's reward and records the claim (one save), then the
    /// window tells the server; a second tap closes the window.
    void Claim();

    bool takesStepCallbacks() const override { return false; }

private:
    DailyRewardList* Window();
};
