/*
 * Paints the menu pictures as stacks of simple shapes, back to front, through Canvas::Fill and
 * FillGradient. Later fills cover or tint earlier ones, so swapping them changes what hides what.
 * The lambdas work in pixels from the cell's centre with y pointing down, and use min to unite
 * shapes and max to cut them. Frame gives the landscape, mode and season tiles their rounded
 * background and their closing outline, while the shield has a shape of its own.
 */
#include "tools/atlasgen/Pictures.h"

#include <algorithm>
#include <cmath>

namespace Pictures {
namespace {
constexpr float kPi = 3.14159265f;
using RGBA = Canvas::RGBA;

// A picture's frame: everything is clipped to a rounded rectangle a little inside the sprite.
float Frame(float px, float py, int w, int h) { return Canvas::RoundedBox(px, py, w * 0.5f - 2, h * 0.5f - 2, 10); }

// The road as a chain of segments through the given points (centre-relative, y down).
float Polyline(float px, float py, const std::vector<std::pair<float, float>>& pts, float thickness) {
    // With fewer than two points the distance stays at 1e9, far outside, so nothing is drawn.
    float d = 1e9f;
    for (size_t i = 1; i < pts.size(); ++i)
        d = std::min(d, Canvas::Segment(px, py, pts[i - 1].first, pts[i - 1].second, pts[i].first, pts[i].second, thickness));
    return d;
}
}  // namespace

RGBA Hex(unsigned v, float a) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

void Track(Canvas& c, int x, int y, int w, int h, const TrackLook& look) {
    // The horizon lies a little above the centre: in a 248 by 156 cell hh is 78 and horizon is
    // -11.7.
    const float hw = w * 0.5f, hh = h * 0.5f, horizon = -hh * 0.15f;
    auto clip = [=](float px, float py, float d) { return std::max(d, Frame(px, py, w, h)); };
    c.FillGradient(x, y, w, h, Hex(look.skyTop), Hex(look.skyBottom), [=](float px, float py) { return Frame(px, py, w, h); });
    // Hills: a few overlapping circles resting on the horizon.
    c.Fill(x, y, w, h, Hex(look.hills), [=](float px, float py) {
        float d = 1e9f;
        // Five circles a quarter of the width apart, centred below the horizon, with two radii in
        // turn. With hh at 78 their tops rise 11.7 and about 21 pixels above the horizon.
        for (int i = 0; i < 5; ++i) d = std::min(d, Canvas::Circle(px - (-hw + i * w / 4.0f), py - horizon - hh * 0.55f, hh * (0.7f + 0.12f * (i % 2))));
        // The hills are cut 2 pixels below the horizon, so the ground drawn later overlaps them
        // and no sky shows at the seam.
        return clip(px, py, std::max(d, py - horizon - 2));
    });
    // These features stand behind the ground and must be drawn before it; the mesas reach 0.02 *
    // hh below the horizon so that the ground covers their feet. Pines, Quarry and Ice get their
    // shapes after the ground.
    switch (look.feature) {
        case TrackLook::Feature::Mesas:
            c.Fill(x, y, w, h, Hex(0xb5532e), [=](float px, float py) {
                float a = Canvas::RoundedBox(px + hw * 0.5f, py - horizon + hh * 0.22f, hw * 0.22f, hh * 0.24f, 3);
                float b = Canvas::RoundedBox(px - hw * 0.45f, py - horizon + hh * 0.14f, hw * 0.16f, hh * 0.16f, 3);
                return clip(px, py, std::min(a, b));
            });
            break;
        case TrackLook::Feature::Peaks:
            c.Fill(x, y, w, h, Hex(0xf4f8ff), [=](float px, float py) {
                float a = Canvas::Polygon(px, py, {{-hw * 0.2f, horizon}, {hw * 0.25f, -hh * 0.75f}, {hw * 0.7f, horizon}});
                float b = Canvas::Polygon(px, py, {{-hw * 0.95f, horizon}, {-hw * 0.5f, -hh * 0.5f}, {-hw * 0.05f, horizon}});
                return clip(px, py, std::min(a, b));
            });
            break;
        case TrackLook::Feature::Harbour:
            c.Fill(x, y, w, h, Hex(0xe0a93d), [=](float px, float py) {
                float mast = Canvas::Segment(px, py, hw * 0.55f, horizon, hw * 0.55f, -hh * 0.7f, 3);
                float jib = Canvas::Segment(px, py, hw * 0.3f, -hh * 0.62f, hw * 0.85f, -hh * 0.62f, 3);
                return clip(px, py, std::min(mast, jib));
            });
            break;
        default:
            break;
    }
    // horizon - py is negative below the horizon, which fills the whole lower part of the frame.
    c.Fill(x, y, w, h, Hex(look.ground), [=](float px, float py) { return clip(px, py, horizon - py); });
    if (look.feature == TrackLook::Feature::Harbour)
        c.Fill(x, y, w, h, Hex(0x2b5d8a), [=](float px, float py) { return clip(px, py, std::max(horizon - py, px - hw * 0.1f)); });
    if (look.feature == TrackLook::Feature::Ice || look.feature == TrackLook::Feature::Quarry) {
        const unsigned col = look.feature == TrackLook::Feature::Ice ? 0xcfe8f7 : 0xa0462a;
        c.Fill(x, y, w, h, Hex(col), [=](float px, float py) {
            // Dividing px by 2.2 stretches the circle into an ellipse 2.2 times as wide as it is
            // high. Sideways the value is no longer a true pixel distance, so the soft edge widens
            // there too.
            return clip(px, py, Canvas::Circle(px / 2.2f, (py - hh * 0.45f), hh * 0.28f));
        });
    }
    // The road.
    c.Fill(x, y, w, h, Hex(look.road), [=](float px, float py) {
        float d;
        switch (look.shape) {
            // The absolute distance less 4 leaves a closed band, 8 pixels thick at the top and
            // bottom and 2.4 times that at the sides.
            case TrackLook::Road::Loop: d = std::fabs(Canvas::Circle(px / 2.4f, py - hh * 0.45f, hh * 0.32f)) - 4; break;
            case TrackLook::Road::Winding:
                d = Polyline(px, py, {{-hw * 0.15f, hh}, {hw * 0.35f, hh * 0.55f}, {-hw * 0.25f, hh * 0.2f}, {hw * 0.05f, horizon + 3}}, 9);
                break;
            default: d = Polyline(px, py, {{-hw * 0.5f, hh}, {hw * 0.1f, horizon + 3}}, 10); break;
        }
        // The open roads stop 3 pixels below the horizon, but their round ends have a radius of
        // 4.5 or 5. The second term cuts off the part that would stick up into the sky.
        return clip(px, py, std::max(d, horizon - py));
    });
    if (look.feature == TrackLook::Feature::Pines)
        for (int i = 0; i < 7; ++i) {
            // The remainder puts each tree in one of three rows, 0.2, 0.45 or 0.7 of hh below the
            // horizon, and the factor 0.93 breaks up the even spacing.
            const float tx = -hw * 0.9f + i * w * 0.27f * (i % 2 ? 1.0f : 0.93f), ty = horizon + hh * (0.2f + 0.25f * (i % 3));
            c.Fill(x, y, w, h, Hex(0x1f5e2c), [=](float px, float py) {
                return clip(px, py, Canvas::Polygon(px, py, {{tx - 12, ty}, {tx, ty - 38}, {tx + 12, ty}}));
            });
        }
    // A 3 pixel band on the frame's edge, drawn last so that it lies over everything. Frame's
    // inset of 2 pixels just holds the band's outer 1.5 and the half pixel of soft edge.
    c.Fill(x, y, w, h, Hex(0x000000, 0.6f), [=](float px, float py) { return std::fabs(Frame(px, py, w, h)) - 1.5f; });
}

void Mode(Canvas& c, int x, int y, int w, int h, ModeEmblem emblem, unsigned top, unsigned bottom) {
    c.FillGradient(x, y, w, h, Hex(top), Hex(bottom), [=](float px, float py) { return Frame(px, py, w, h); });
    // Light rays behind the emblem.
    for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        // Each ray is a separate fill, so they add up where they cross: at the centre eight layers
        // of 8% white come to about 49%. The segments run past the cell and Frame cuts them.
        c.Fill(x, y, w, h, Hex(0xffffff, 0.08f), [=](float px, float py) {
            return std::max(Canvas::Segment(px, py, 0, 0, std::cos(a) * w, std::sin(a) * w, 14), Frame(px, py, w, h));
        });
    }
    // Emblem coordinates are written for a 128 unit square; a 248 pixel tile gives s = 1.9375.
    const float s = std::min(w, h) / 128.0f;
    const RGBA white = Hex(0xffffff), dark = Hex(0x1a1d22, 0.85f);
    switch (emblem) {
        case ModeEmblem::Career:  // a chequered flag on its pole
            c.Fill(x, y, w, h, white, [=](float px, float py) { return Canvas::Segment(px, py, -30 * s, 48 * s, -30 * s, -46 * s, 4 * s); });
            for (int r = 0; r < 4; ++r)
                for (int q = 0; q < 6; ++q) {
                    const float cx = -22 * s + q * 10 * s + 5 * s, cy = -44 * s + r * 10 * s + 5 * s;
                    c.Fill(x, y, w, h, (r + q) % 2 ? dark : white, [=](float px, float py) {
                        // The wave depends on the column only, so the cells of a column move
                        // together and stay flush. In the first column cx / s is -17, and
                        // sin(-1.36) * 4 lifts it by about 3.9 units.
                        return Canvas::RoundedBox(px - cx, py - cy - std::sin((cx / s) * 0.08f) * 4 * s, 5 * s, 5 * s, 0);
                    });
                }
            break;
        case ModeEmblem::License:  // a card with a photo and lines
            c.Fill(x, y, w, h, white, [=](float px, float py) { return Canvas::RoundedBox(px, py, 48 * s, 32 * s, 6 * s); });
            c.Fill(x, y, w, h, dark, [=](float px, float py) { return Canvas::RoundedBox(px + 26 * s, py, 14 * s, 18 * s, 3 * s); });
            for (int i = 0; i < 3; ++i)
                c.Fill(x, y, w, h, dark, [=](float px, float py) {
                    return Canvas::Segment(px, py, -36 * s, (-14 + i * 14) * s, 0, (-14 + i * 14) * s, 2.5f * s);
                });
            break;
        case ModeEmblem::Training:  // a stopwatch
            c.Fill(x, y, w, h, white, [=](float px, float py) {
                return std::min({Canvas::Circle(px, py - 6 * s, 40 * s), Canvas::RoundedBox(px, py + 52 * s, 8 * s, 6 * s, 2 * s)});
            });
            c.Fill(x, y, w, h, dark, [=](float px, float py) { return std::fabs(Canvas::Circle(px, py - 6 * s, 32 * s)) - 2 * s; });
            c.Fill(x, y, w, h, Hex(0xe0503d), [=](float px, float py) { return Canvas::Segment(px, py, 0, -6 * s, 16 * s, -26 * s, 4 * s); });
            break;
        case ModeEmblem::Arena:  // drift rings around a cone
            c.Fill(x, y, w, h, white, [=](float px, float py) {
                // Both rings are 1.6 times as wide as high. The outer one reaches 38 * 1.6 = 60.8
                // units sideways, just inside the half-width of 64.
                float a = std::fabs(Canvas::Circle(px / 1.6f, py - 10 * s, 26 * s)) - 3 * s;
                float b = std::fabs(Canvas::Circle(px / 1.6f, py - 10 * s, 36 * s)) - 2 * s;
                return std::min(a, b);
            });
            c.Fill(x, y, w, h, Hex(0xff7a1a), [=](float px, float py) {
                return Canvas::Polygon(px, py, {{-14 * s, 18 * s}, {0, -30 * s}, {14 * s, 18 * s}});
            });
            break;
    }
    c.Fill(x, y, w, h, Hex(0x000000, 0.6f), [=](float px, float py) { return std::fabs(Frame(px, py, w, h)) - 1.5f; });
}

void Season(Canvas& c, int x, int y, int w, int h, unsigned top, unsigned bottom, unsigned band, int stars) {
    const float hw = w * 0.5f, hh = h * 0.5f;
    c.FillGradient(x, y, w, h, Hex(top), Hex(bottom), [=](float px, float py) { return Frame(px, py, w, h); });
    c.Fill(x, y, w, h, Hex(band), [=](float px, float py) {
        // The value is constant along lines that rise to the right by half their run. hh * 0.22 is
        // therefore half the band's height measured vertically, not across it.
        return std::max(std::fabs(px * 0.5f + py) - hh * 0.22f, Frame(px, py, w, h));
    });
    c.Fill(x, y, w, h, Hex(0xffffff, 0.85f), [=](float px, float py) {
        // The inner absolute value folds both sides of the band together and the outer one makes a
        // line, so one fill draws two stripes.
        return std::max(std::fabs(std::fabs(px * 0.5f + py) - hh * 0.3f) - 2, Frame(px, py, w, h));
    });
    const float r1 = hh * 0.2f, r2 = r1 * 0.42f;
    for (int k = 0; k < stars; ++k) {
        // Centres the row: with four stars the factors are -1.5, -0.5, 0.5 and 1.5. A step of 2.3
        // radii leaves a gap between neighbours.
        const float cx = (k - (stars - 1) * 0.5f) * r1 * 2.3f, cy = -hh * 0.55f;
        c.Fill(x, y, w, h, Hex(0xffd23f), [=](float px, float py) {
            float d = 1e9f;
            // Polygon needs a convex outline and a star has none, so each star is the union of
            // five kites, the first pointing up.
            for (int i = 0; i < 5; ++i) {
                const float a = -kPi / 2 + i * 2 * kPi / 5, l = a - kPi / 5, r = a + kPi / 5;
                d = std::min(d, Canvas::Polygon(px - cx, py - cy, {{0, 0}, {r2 * std::cos(l), r2 * std::sin(l)},
                                                                   {r1 * std::cos(a), r1 * std::sin(a)},
                                                                   {r2 * std::cos(r), r2 * std::sin(r)}}));
            }
            return d;
        });
    }
    (void)hw;
    c.Fill(x, y, w, h, Hex(0x000000, 0.6f), [=](float px, float py) { return std::fabs(Frame(px, py, w, h)) - 1.5f; });
}

void Shield(Canvas& c, int x, int y, int w, int h, int bars) {
    const float hw = w * 0.5f - 2;
    // The half-width in scales the whole outline. Calling it with hw - 5 leaves a grey rim around
    // the light shield, 5 pixels wide at the sides and 4 at the top.
    auto shape = [=](float px, float py, float in) {
        return Canvas::Polygon(px, py, {{-in, -in * 0.8f}, {in, -in * 0.8f}, {in, in * 0.3f}, {0, in}, {-in, in * 0.3f}});
    };
    c.Fill(x, y, w, h, Hex(0x505050), [=](float px, float py) { return shape(px, py, hw); });
    c.FillGradient(x, y, w, h, Hex(0xffffff), Hex(0xd0d0d0), [=](float px, float py) { return shape(px, py, hw - 5); });
    for (int i = 0; i < bars; ++i) {
        const float yy = hw * 0.25f + i * w * 0.11f;
        c.Fill(x, y, w, h, Hex(0x000000, 0.35f), [=](float px, float py) {
            // Both arms share one fill, because two fills of translucent black would darken twice
            // where they meet.
            return std::min(Canvas::Segment(px, py, -w * 0.2f, yy - w * 0.06f, 0, yy, w * 0.035f),
                            Canvas::Segment(px, py, 0, yy, w * 0.2f, yy - w * 0.06f, w * 0.035f));
        });
    }
}

}  // namespace Pictures
