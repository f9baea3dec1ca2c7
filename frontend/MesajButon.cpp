#include "frontend/MesajButon.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServerJson.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/GameBase.h"
#include "foundation/ServerForm.h"
#include "foundation/ServerResponse.h"
#include "race/GameManager.h"
#include "services/AnalyticsSettings.h"

namespace {
using Debug = Custom::DebugType;

// The messages of a checked reply's data, in server order; a message the decoder refuses (a
// field of the wrong kind, a reward out of range) is dropped on its own.
std::vector<MesajButon::Mesaj> Messages(const nlohmann::ordered_json& data) {
    std::vector<MesajButon::Mesaj> out;
    auto it = data.find("msgs");
    if (it == data.end()) return out;
    if (!it->is_array()) {
        Custom::DebugLog("msgs is not a list", Debug::None);
        return out;
    }
    for (const auto& entry : *it) {
        MesajButon::Mesaj m;
        std::string why;
        if (ServerJson::Decode(entry, m, &why)) out.push_back(std::move(m));
        else Custom::DebugLog("a server message was refused: " + why, Debug::None);
    }
    return out;
}
}  // namespace

void MesajButon::OnEnable() {
    if (GameObject* badge = mesajSayisi.get()) badge->SetActive(false);
    mesajlar.clear();
    // The pop-up may outlive the button (a scene change): its actions hold a checked handle.
    Ref<MesajButon> self(this);
    positiveAction = [self] {
        if (MesajButon* b = self.get()) b->PositiveAction();
    };
    negativeAction = [self] {
        if (MesajButon* b = self.get()) b->NegativeAction();
    };
    SaveStore& store = SaveStore::Main();
    if (store.Exists(kSeenKey)) store.Load(kSeenKey, gorulduMesajlar);
    StartCoroutine(CheckMessages());
}

Routine MesajButon::CheckMessages() {
    if (sunucuyaBakalimMi) {
        GameManager* gm = GameManager::Instance;
        // Without the manager or its signing key no reply could be trusted: the server is not asked.
        if (!gm || gm->serverSignature().empty() || HttpClient::BaseUrl().empty()) co_return;
        const std::string url = HttpClient::Url(kPath);
        // The form carries the device id: it goes out encrypted, or in the clear only to this machine.
        if (!AnalyticsSettings::IsAllowedUrl(url)) {
            Log::Warning("messages: the game server is neither https nor on this machine; not asked");
            co_return;
        }
        ServerForm form;
        form.AddField("client_id", gm->clientId());
        form.AddField("device_id", gm->profile ? gm->profile->device_id : Device::deviceUniqueIdentifier());
        form.AddField("v", gm->appVersion());
        form.AddField("bundle", gm->bundle());
        std::shared_ptr<HttpRequest> request = HttpClient::Main().PostForm(url, form.ToWebForm(gm->serverSignature()));
        co_await request;

        if (GameBase::CheckWWError(*request, Debug::None, false, false)) co_return;
        std::optional<ServerResponse> reply = GameBase::GetServerResponseObj(request->body());
        if (!reply) {
            Custom::DebugLog("SUNUCUDAN CEVAP GELMEDi", Debug::None);
            co_return;
        }
        gm = GameManager::Instance;
        if (!gm || !gm->CheckServerHandshake(*reply, Debug::None)) co_return;
        mesajlar = Messages(reply->Data());
        sunucuyaBakalimMi = false;
    }
    GorulduEle();
    ShowBadge();
}

void MesajButon::GorulduEle() {
    std::erase_if(mesajlar, [this](const Mesaj& m) {
        return !m.id.empty() && std::find(gorulduMesajlar.begin(), gorulduMesajlar.end(), m.id) != gorulduMesajlar.end();
    });
}

void MesajButon::ShowBadge() {
    if (TextLabel* label = mesajSayiLabel.get()) label->setText(std::to_string(mesajlar.size()));
    if (GameObject* badge = mesajSayisi.get()) badge->SetActive(!mesajlar.empty());
}

void MesajButon::OnClick() {
    if (mesajlar.empty()) {
        tiklananMesaj.reset();
        return;
    }
    tiklananMesaj = mesajlar.front();
    const Mesaj& m = *tiklananMesaj;
    if (PopUpMsg* popUp = PopUpMsg::Instance) {
        if (m.hasAction)
            popUp->Message(m.title, m.msg, "", positiveAction, negativeAction, false, m.positiveButtonTitle,
                           m.negativeButtonTitle, false);
        else
            popUp->MessageNoButton(m.title, m.msg, "", false);
    }
    if (!m.id.empty() && std::find(gorulduMesajlar.begin(), gorulduMesajlar.end(), m.id) == gorulduMesajlar.end()) {
        gorulduMesajlar.push_back(m.id);
        SaveStore::Main().Save(kSeenKey, gorulduMesajlar);
    }
    mesajlar.erase(mesajlar.begin());
    ShowBadge();
}

void MesajButon::PositiveAction() {
    if (!tiklananMesaj) return;
    if (!tiklananMesaj->url.empty()) GoToUrl();
    if (tiklananMesaj->odul > 0) {
        // Paid once: a second press of the same message's button finds nothing to pay.
        const int odul = std::exchange(tiklananMesaj->odul, 0);
        Odullendir(odul);
    }
}

void MesajButon::GoToUrl() {
    if (!tiklananMesaj) return;
    // Custom::UrlDecode decodes again until the text no longer changes.
    tiklananMesaj->url = Custom::UrlDecode(tiklananMesaj->url);
    // Only http and https links open; Device::OpenURL refuses and logs anything else.
    Device::OpenURL(tiklananMesaj->url);
}

void MesajButon::Odullendir(int odul) {
    if (GameManager* gm = GameManager::Instance) gm->UpdateMoney(odul, PriceType::Money, Operation::Add);
}

void MesajButon::RatePositiveAction() { SaveStore::Main().Save(kRateKey, Custom::UtcTimestampNow() + kRateLater); }

void MesajButon::RateNegativeAction() {
    SaveStore::Main().Save(kRateKey, Custom::UtcTimestampNow());
    Invoke("RateNegativePopup", kRateThanksDelay, &MesajButon::RateNegativePopup);
}

void MesajButon::RateNegativePopup() {
    if (PopUpMsg* popUp = PopUpMsg::Instance) popUp->MessageNoButton("THANK YOU!", "Thank you for your feedback.", "", true);
}
