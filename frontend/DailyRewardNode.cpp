/*
 * Fills the tile of one reward day and carries out its claim. Set picks the car or coin face and,
 * on an open tile, puts Claim on the button. Claim relies on what Set left in reward and
 * car.vehicle, so it does nothing until Set has run. It then changes the profile through the game
 * manager and hands over to the window's IslemTamam.
 */
#include "frontend/DailyRewardNode.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SaveTransaction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/Custom.h"
#include "foundation/Operation.h"
#include "foundation/PriceType.h"
#include "foundation/Vehicle.h"
#include "frontend/DailyRewardList.h"
#include "frontend/MenuPicture.h"
#include "race/GameManager.h"

namespace {
// An unset label is skipped, so a tile may lack some of its texts.
void SetText(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.get()) l->setText(text);
}
}  // namespace

void DailyRewardNode::RewardObj::SetState(bool active) const {
    if (GameObject* go = self.get()) go->SetActive(active);
}

bool DailyRewardNode::CarReward::Set(const DailyReward& r) {
    GameManager* gm = GameManager::Instance;
    vehicle = gm ? gm->GetVehicleById(r.vehicleId) : nullptr;
    // Without a game manager the car counts as missing too.
    if (!vehicle) {
        SetState(false);
        return false;
    }
    SetText(brand, vehicle->brand);
    SetText(model, vehicle->model);
    if (Sprite* strip = titleSprite.get()) strip->setColor(r.titleColor);
    MenuPicture::Apply(img.get(), r.atlas, r.spritename);
    return true;
}

void DailyRewardNode::CoinReward::Set(const DailyReward& r) {
    SetText(coinAmount, Custom::ToCurrency(r.coin));
    MenuPicture::Apply(img.get(), r.atlas, r.spritename);
}

DailyRewardList* DailyRewardNode::Window() {
    // The parents are searched only while list is empty; the result is null when no parent has a
    // window.
    if (!list) list = gameObject()->GetComponentInParent<DailyRewardList>();
    return list.get();
}

void DailyRewardNode::Set(bool opened, int index, const DailyReward& m_reward) {
    click = BoundCall(this, &DailyRewardNode::Claim);
    if (GameObject* locked = lockedButton.get()) locked->SetActive(!opened);
    if (Button* b = claimButton.get()) {
        b->gameObject()->SetActive(opened);
        // Only an open tile gets the handler, so a locked one has no claim bound here.
        if (opened) BoundCall::Add(b->onClick, click);
    }
    // The index counts from 0, so index 0 reads "DAY 1".
    SetText(title, kDayTitle + std::to_string(index + 1));
    // The tile keeps its own copy to pay from later, because the window's list of rewards is a
    // local that ends with its OnEnable.
    reward = m_reward;
    if (reward.rewardType == DailyRewardType::Car) {
        // A car the catalogue does not hold keeps its face hidden.
        car.SetState(car.Set(m_reward));
        coin.SetState(false);
    } else {
        coin.Set(m_reward);
        car.SetState(false);
        coin.SetState(true);
    }
    setted = true;
}

void DailyRewardNode::Claim() {
    if (!setted) return;
    DailyRewardList* window = Window();
    // A tap after the claim grants nothing more; it closes the window even while the notice is
    // under way.
    if (claimed) {
        if (window) window->IslemTamam(false);
        return;
    }
    GameManager* gm = GameManager::Instance;
    // Leaving before claimed is set keeps the tile claimable, so a later tap can try again once
    // there is a manager.
    if (!gm) return;
    claimed = true;
    // The handler stays on the button: a second tap closes the window.
    AudioController* audio = AudioController::Instance;
    {
        // The reward and the claim reach the disk together, before the server hears of it: a
        // run stopped while the notice is on its way can neither lose the day nor take it twice.
        SaveTransaction change(SaveStore::Main());
        if (reward.rewardType == DailyRewardType::Car) {
            gm->UnlockBonusVehicle(car.vehicle);
            if (audio) audio->Unlock(true);
        } else {
            gm->UpdateMoney(reward.coin, PriceType::Money, Operation::Add);
            if (audio) audio->Coin(true);
        }
        gm->ClaimDailyReward();
        gm->CommitProfileChange(change);
    }
    // The window's coroutine reads the claimed day from the manager for analytics, so this call
    // must follow ClaimDailyReward.
    if (window) window->IslemTamam(true);
}
