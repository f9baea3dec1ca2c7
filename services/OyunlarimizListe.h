#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/KelOyun.h"

class TextureImage;
class Transform;

/// The promotion banner window of the menu: one game's banner picture, which opens the game's
/// store page when tapped, and a close button.
class OyunlarimizListe : public Behaviour {
public:
    /// The picture widget (tapping it calls GoToUrl).
    Ref<TextureImage> bannerTexture;
    /// The close button, kept at the picture's top-right corner (optional).
    Ref<Transform> closeButton;
    /// The game shown (a copy of the list's record).
    KelOyun oyun;

    /// Shows a game's banner: the picture at 1.2 times its pixel size (each side rounded, a half
    /// to the even neighbour).
    void Ayarla(const KelOyun& m_oyun);
    /// Closes the window, then opens the game's store page when it has one (http/https only).
    void GoToUrl();
    /// Closes the window.
    void Kapat();

    /// The size the window gives a picture of w x h pixels.
    static int ScaledSide(int pixels);

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
