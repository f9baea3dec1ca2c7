/*
 * Fills the promotion window with one game's banner and sizes the surrounding parts from the
 * picture's pixels. Ayarla takes the game record, scales the picture and passes the scaled size to
 * LayOut. A tap then goes through GoToUrl, which reads the address from the copy Ayarla stored.
 */
#include "services/OyunlarimizListe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TextureImage.h"
#include "engine/ui/Widget.h"
#include "foundation/Custom.h"
#include "services/Oyunlarimiz.h"

namespace {
constexpr double kBannerScale = 1.2;
}  // namespace

// A side of 256 pixels gives 307.2 and so 307.
int OyunlarimizListe::ScaledSide(int pixels) { return Custom::ToInt32(pixels * kBannerScale); }

void OyunlarimizListe::Ayarla(const KelOyun& m_oyun) {
    oyun = m_oyun;
    TextureImage* picture = bannerTexture.get();
    // Without a picture widget or a banner image only the record is stored; size and layout stay
    // as they were.
    if (!picture || !oyun.banner_img) return;
    picture->setMainTexture(oyun.banner_img);
    const int w = ScaledSide(oyun.banner_img->width());
    const int h = ScaledSide(oyun.banner_img->height());
    picture->SetDimensions(w, h);
    LayOut(w, h);
}

void OyunlarimizListe::LayOut(int w, int h) {
    // For a 600 x 300 picture the band's centre is at 150 + 30 + 55 = 235. The frame becomes 660 x
    // 470 and moves up by 55, half the band, so the picture itself stays centred on zero.
    const float bandY = h / 2.0f + kPad + kBandHeight / 2.0f;
    if (Widget* f = frame.get()) {
        f->SetDimensions(w + 2 * kPad, h + 2 * kPad + kBandHeight);
        f->transform()->setLocalPosition({0, kBandHeight / 2.0f, 0});
    }
    if (Transform* c = caption.get()) c->setLocalPosition({0, bandY, 0});
    if (Transform* close = closeButton.get()) close->setLocalPosition({w / 2.0f + kPad - kCloseWidth / 2.0f - 10, bandY, 0});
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
