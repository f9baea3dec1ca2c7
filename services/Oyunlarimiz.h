#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class OyunlarimizListe;

/// The menu's promotion of the maker's other games. This build does not fetch the list yet:
/// asking the server records the request and shows nothing.
class Oyunlarimiz : public Behaviour {
public:
    static inline Oyunlarimiz* Instance = nullptr;
    /// Least seconds between two fetches of the list.
    static constexpr int cekZaman = 300;
    Ref<OyunlarimizListe> oyunlarimizBannerUI;

    /// Asks for the promoted games (the menu's opening does, each time the menu opens).
    void SunucuyaSor();
    /// Closes the banner window when one shows.
    void Cancel();
    /// How often SunucuyaSor ran on this object.
    int askCount() const { return askCount_; }
    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    int askCount_ = 0;
};
