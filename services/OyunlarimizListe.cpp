#include "services/OyunlarimizListe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TextureImage.h"
#include "foundation/Custom.h"
#include "services/Oyunlarimiz.h"

namespace {
constexpr double kBannerScale = 1.2;
// How far the close button sits inside the picture's corner.
constexpr float kCloseInset = 10;
}  // namespace

int OyunlarimizListe::ScaledSide(int pixels) { return Custom::ToInt32(pixels * kBannerScale); }

void OyunlarimizListe::Ayarla(const KelOyun& m_oyun) {
    oyun = m_oyun;
    TextureImage* picture = bannerTexture.get();
    if (!picture || !oyun.banner_img) return;
    picture->setMainTexture(oyun.banner_img);
    const int w = ScaledSide(oyun.banner_img->width());
    const int h = ScaledSide(oyun.banner_img->height());
    picture->SetDimensions(w, h);
    if (Transform* close = closeButton.get()) {
        const Vector3 at = picture->transform()->localPosition();
        close->setLocalPosition({at.x + w / 2.0f - kCloseInset, at.y + h / 2.0f - kCloseInset, 0});
    }
}

void OyunlarimizListe::GoToUrl() {
    Kapat();
    // Device::OpenURL refuses (and logs) anything but an http or https address.
    if (!oyun.market_url.empty()) Device::OpenURL(oyun.market_url);
}

void OyunlarimizListe::Kapat() { gameObject()->SetActive(false); }

void OyunlarimizListe::OnEnable() {
    if (Oyunlarimiz* promo = Oyunlarimiz::Instance) promo->ListeAcildi();
}
