#include "services/Oyunlarimiz.h"

#include "engine/core/GameObject.h"
#include "services/OyunlarimizListe.h"

void Oyunlarimiz::SunucuyaSor() { ++askCount_; }

void Oyunlarimiz::Cancel() {
    if (OyunlarimizListe* banner = oyunlarimizBannerUI.get()) banner->gameObject()->SetActive(false);
}
