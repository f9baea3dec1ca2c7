#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/save/FieldTable.h"
#include "frontend/PopUpMsg.h"

class GameObject;
class TextLabel;

/// The menu's message button: asks the game server once per run for short messages (news, a
/// link, a gift of money), shows a badge with the number not yet seen, and shows the next one in
/// the pop-up at each press. Shown ids are kept on the device so that a message shows once.
class MesajButon : public Behaviour {
public:
    /// One server message, decoded from the reply by field name.
    struct Mesaj {
        std::string id;  // empty ids are never remembered as seen
        std::string title;
        std::string msg;
        std::string url;  // opened by the positive button (URL-encoded)
        std::string positiveButtonTitle;
        std::string negativeButtonTitle;
        int32_t odul = 0;  // money granted by the positive button
        bool hasAction = true;  // false: the pop-up shows without its two buttons

        static constexpr auto Fields() {
            return std::tuple{MakeField("id", &Mesaj::id),
                              MakeField("title", &Mesaj::title),
                              MakeField("msg", &Mesaj::msg),
                              MakeField("url", &Mesaj::url),
                              MakeField("positiveButtonTitle", &Mesaj::positiveButtonTitle),
                              MakeField("negativeButtonTitle", &Mesaj::negativeButtonTitle),
                              MakeField("odul", &Mesaj::odul),
                              MakeField("hasAction", &Mesaj::hasAction)};
        }
    };

    static constexpr const char* kPath = "/Message/server_msg.php";
    /// Save keys: the ids of the messages shown, and the time the rate question may come back.
    static constexpr const char* kSeenKey = "Mesajlar";
    static constexpr const char* kRateKey = "rateus";
    /// Seconds the positive rate answer keeps the question away (a year).
    static constexpr int64_t kRateLater = 31536000;
    static constexpr float kRateThanksDelay = 0.2f;

    /// The server has not been asked yet in this run.
    static inline bool sunucuyaBakalimMi = true;

    /// The pop-up's button actions (this button's own handlers, set when it is enabled).
    PopUpMsg::Action positiveAction, negativeAction;
    /// The unseen messages, in server order.
    std::vector<Mesaj> mesajlar;
    /// The badge and its number.
    Ref<GameObject> mesajSayisi;
    Ref<TextLabel> mesajSayiLabel;
    /// The message shown last.
    std::optional<Mesaj> tiklananMesaj;
    /// Ids of the messages already shown.
    std::vector<std::string> gorulduMesajlar;

    /// The button's press: shows the first unseen message and remembers it as seen.
    void OnClick();
    /// The fetch (asks the server only once per run), then drops seen messages and sets the badge.
    Routine CheckMessages();
    /// The positive button: opens the message's link (http/https only) and pays its reward.
    void PositiveAction();
    /// The negative button only closes the pop-up.
    void NegativeAction() {}
    /// Opens the shown message's link, URL-decoded until it no longer changes.
    void GoToUrl();
    /// Adds the reward to the player's money, at once.
    void Odullendir(int odul);
    /// Drops the messages already seen from mesajlar.
    void GorulduEle();
    bool mesajVar() const { return !mesajlar.empty(); }
    /// No rate question is asked.
    bool askRate() const { return false; }

    /// Answers of a rate-the-game question (nothing asks it).
    void RatePositiveAction();
    void RateNegativeAction();
    void RateNegativePopup();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    /// The badge shows exactly when messages remain, with their number.
    void ShowBadge();
};
