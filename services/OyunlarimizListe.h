#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/KelOyun.h"

class TextureImage;
class Transform;
class Widget;

/// The promotion banner window of the menu: one game's banner picture, which opens the game's
/// store page when tapped, and a close button.
class OyunlarimizListe : public Behaviour {
public:
    /// The picture widget (tapping it calls GoToUrl).
    Ref<TextureImage> bannerTexture;
    /// The window's frame, its caption and its close button, laid out around the picture
    /// (each optional): the caption and the close button share a band above the picture.
    Ref<Widget> frame;
    Ref<Transform> caption;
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

    /// The side the window gives a picture side of `pixels`.
    static int ScaledSide(int pixels);
    /// Lays the frame, caption and close button out around a picture of w x h units.
    void LayOut(int w, int h);

    static constexpr int kPad = 30;
    static constexpr int kBandHeight = 110;
    static constexpr int kCloseWidth = 90;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
