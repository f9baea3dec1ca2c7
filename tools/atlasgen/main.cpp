// Draws the sprite atlas at build time: sliced panels and buttons, icons (cups, lock, coin, gold,
// arrows, check mark, star), licence badges per car class, speedometer parts and the touch
// control buttons, and the menu tiles' pictures (tracks, game modes, career seasons, licence
// shields). Writes <out>/atlas.png and <out>/atlas.json (the sprite table by name).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/atlasgen/Canvas.h"
#include "tools/atlasgen/Pictures.h"

namespace {
using RGBA = Canvas::RGBA;
constexpr float kPi = 3.14159265f;

// One atlas entry. The code below fills it by position in braces, as name, w, h, border and draw,
// so the order of the fields matters. x and y stay 0 until main packs the sprite.
struct Sprite {
    std::string name;
    int w, h;
    int border = 0;  // sliced border on all four sides, pixels
    // Paints the sprite into the cell it is given. It runs after Sprites() has returned, so
    // whatever it needs must be captured by value.
    std::function<void(Canvas&, int x, int y, int w, int h)> draw;
    int x = 0, y = 0;
};

RGBA Hex(unsigned v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

// A rounded rectangle with a darker rim and a lighter top: the look of every panel and button.
Sprite Rounded(const std::string& name, int size, int radius, RGBA fillTop, RGBA fillBottom, RGBA rim) {
    // The border has to hold the whole curved corner. The curve ends radius + 1 pixels in, so
    // radius + 4 leaves 3 to spare: radius 16 gives 20, and a 64 pixel sprite keeps a plain middle
    // of 24.
    return {name, size, size, radius + 4, [=](Canvas& c, int x, int y, int w, int h) {
                const float hw = w * 0.5f - 1, hh = h * 0.5f - 1;
                c.Fill(x, y, w, h, rim, [=](float px, float py) { return Canvas::RoundedBox(px, py, hw, hh, radius); });
                // Insetting the rectangle by 3 on every side keeps its centre in place. The
                // smaller box with radius - 3 is then concentric with the outer one, and the rim
                // is 3 pixels wide all round.
                c.FillGradient(x + 3, y + 3, w - 6, h - 6, fillTop, fillBottom, [=](float px, float py) {
                    return Canvas::RoundedBox(px, py, hw - 3, hh - 3, radius - 3);
                });
            }};
}

Sprite Icon(const std::string& name, int size, std::function<void(Canvas&, int, int, int, int)> fn) {
    return {name, size, size, 0, std::move(fn)};
}

// Draws in 128 unit coordinates scaled by w: the dark parts first, then the body over them, then a
// translucent streak of light. The gold, silver and bronze cups differ only in the two colours.
void Cup(Canvas& c, int x, int y, int w, int h, RGBA body, RGBA dark) {
    const float s = w / 128.0f;
    auto bowl = [=](float px, float py) {
        float top = Canvas::Polygon(px, py, {{-34 * s, -44 * s}, {34 * s, -44 * s}, {20 * s, 6 * s}, {-20 * s, 6 * s}});
        return std::min(top, Canvas::Circle(px, py + 20 * s, 30 * s)) < 0 && py < 6 * s ? std::max(top, -1.0f) : top;
    };
    c.Fill(x, y, w, h, dark, [=](float px, float py) {
        float handles = std::min(Canvas::Segment(px, py, -34 * s, -36 * s, -50 * s, -16 * s, 9 * s),
                                 Canvas::Segment(px, py, 34 * s, -36 * s, 50 * s, -16 * s, 9 * s));
        // The stem spans 4 to 40 units below the centre, so it starts under the bowl, which ends
        // at 6, and meets the base at 48 - 8 = 40.
        float stem = Canvas::RoundedBox(px, py - 22 * s, 7 * s, 18 * s, 2 * s);
        float base = Canvas::RoundedBox(px, py - 48 * s, 30 * s, 8 * s, 3 * s);
        // Subtracting from a distance grows the shape, so the dark bowl is 3 units larger and
        // stays visible as an outline round the body.
        return std::min({handles, stem, base, bowl(px, py) - 3 * s});
    });
    c.Fill(x, y, w, h, body, [=](float px, float py) { return bowl(px, py); });
    c.Fill(x, y, w, h, RGBA{1, 1, 1, 0.35f}, [=](float px, float py) {
        return Canvas::Segment(px, py, -18 * s, -36 * s, -12 * s, -4 * s, 6 * s);
    });
}

// Turns each sampled point back by the angle instead of turning the shape, so one right-pointing
// arrow serves four icons. As y points down, angles run clockwise: at 90 degrees the point (0, 10)
// maps to (10, 0), towards the tip, so the arrow points down.
void Arrow(Canvas& c, int x, int y, int w, int h, float angleDeg) {
    const float a = angleDeg * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    const float s = w / 64.0f;
    c.Fill(x, y, w, h, Hex(0xffffff), [=](float px, float py) {
        // Rotate into the arrow's frame (pointing right).
        float rx = px * ca + py * sa, ry = -px * sa + py * ca;
        float head = Canvas::Polygon(rx, ry, {{26 * s, 0}, {0, -22 * s}, {0, 22 * s}});
        float shaft = Canvas::RoundedBox(rx + 12 * s, ry, 14 * s, 8 * s, 2 * s);
        return std::min(head, shaft);
    });
}

void Star(Canvas& c, int x, int y, int w, int h, RGBA col) {
    const float r1 = w * 0.46f, r2 = w * 0.19f;
    std::vector<std::pair<float, float>> tri;
    c.Fill(x, y, w, h, col, [=](float px, float py) {
        // Union of five kite-shaped arms (each convex).
        float d = 1e9f;
        // The arms are 72 degrees apart, starting at -90, which is up. The notch at a + 36 degrees
        // is also the next arm's left notch, so neighbouring kites share an edge.
        for (int i = 0; i < 5; ++i) {
            float a = -kPi / 2 + i * 2 * kPi / 5;
            float l = a - kPi / 5, r = a + kPi / 5;
            d = std::min(d, Canvas::Polygon(px, py, {{0, 0}, {r2 * std::cos(l), r2 * std::sin(l)},
                                                      {r1 * std::cos(a), r1 * std::sin(a)},
                                                      {r2 * std::cos(r), r2 * std::sin(r)}}));
        }
        return d;
    });
}

// Paints a dark shield, then a slightly smaller one in the given colour, then the bars. All sizes
// come from w, so the cell is expected to be square.
void Badge(Canvas& c, int x, int y, int w, int h, RGBA col, int bars) {
    const float hw = w * 0.5f - 2;
    c.Fill(x, y, w, h, Hex(0x202020), [=](float px, float py) {
        return Canvas::Polygon(px, py, {{-hw, -hw * 0.8f}, {hw, -hw * 0.8f}, {hw, hw * 0.3f}, {0, hw}, {-hw, hw * 0.3f}});
    });
    c.Fill(x, y, w, h, col, [=](float px, float py) {
        float in = hw - 5;
        return Canvas::Polygon(px, py, {{-in, -in * 0.8f}, {in, -in * 0.8f}, {in, in * 0.28f}, {0, in}, {-in, in * 0.28f}});
    });
    for (int i = 0; i < bars; ++i) {
        float yy = -hw * 0.45f + i * w * 0.16f;
        c.Fill(x, y, w, h, Hex(0xffffff, 0.9f), [=](float px, float py) {
            return Canvas::Segment(px, py, -w * 0.22f, yy, w * 0.22f, yy, w * 0.08f);
        });
    }
}

// Stacks a translucent disc, a coloured ring and the white glyph. At 160 pixels the disc has
// radius 79 and the ring runs from 71 to 77, so dark shows on both sides of it. The glyph is not
// clipped to the ring and must be drawn small enough to fit.
void ControlButton(Canvas& c, int x, int y, int w, int h, RGBA col, const std::function<float(float, float)>& glyph) {
    c.Fill(x, y, w, h, Hex(0x000000, 0.55f), [=](float px, float py) { return Canvas::Circle(px, py, w * 0.5f - 1); });
    c.Fill(x, y, w, h, col, [=](float px, float py) {
        return std::fabs(Canvas::Circle(px, py, w * 0.5f - 6)) - 3;
    });
    c.Fill(x, y, w, h, Hex(0xffffff), glyph);
}

// The menu tiles' pictures, named as the catalogues name them (content/*.json).
void AddPictures(std::vector<Sprite>& s) {
    using Look = Pictures::TrackLook;
    using R = Look::Road;
    using F = Look::Feature;
    const struct { const char* name; Look look; } tracks[] = {
        {"track_ForestCircuit", {0x6fb4e8, 0xcfe7f5, 0x3f7a45, 0x5d9a4a, 0x4a4d52, R::Loop, F::Pines}},
        {"track_QuarryRing", {0x7fb6df, 0xe8d7bf, 0x9a5a3a, 0xc98d5a, 0x6b6157, R::Loop, F::Quarry}},
        {"track_FrozenLake", {0x9cc3de, 0xeef4fa, 0xb9cfe0, 0xf2f6fb, 0x8aa3b8, R::Loop, F::Ice}},
        {"track_CanyonRoute", {0x5aa6e0, 0xf3d3a1, 0xc9743f, 0xd99a5c, 0x55504a, R::Winding, F::Mesas}},
        {"track_GlacierPass", {0x7aa9d6, 0xe3eef8, 0x8fa9bf, 0xe8eef4, 0x5d6670, R::Winding, F::Peaks}},
        {"track_HarbourSprint", {0x6f7f8f, 0xb9c4cc, 0x57636e, 0x7b8087, 0x3c3f44, R::Straight, F::Harbour}},
    };
    // The table row's look is copied into the lambda because the table is gone by the time main
    // calls draw. The loops below capture their rows by value for the same reason.
    for (const auto& t : tracks)
        s.push_back({t.name, 248, 156, 0, [look = t.look](Canvas& c, int x, int y, int w, int h) { Pictures::Track(c, x, y, w, h, look); }});
    using E = Pictures::ModeEmblem;
    const struct { const char* name; E emblem; unsigned top, bottom; } modes[] = {
        {"mode_career", E::Career, 0xe0503d, 0x7a1c14}, {"mode_license", E::License, 0x3d8be0, 0x173f73},
        {"mode_training", E::Training, 0x3dbf6a, 0x14582c}, {"mode_arena", E::Arena, 0xe0a93d, 0x7a4a0e}};
    for (const auto& m : modes)
        s.push_back({m.name, 248, 248, 0, [m](Canvas& c, int x, int y, int w, int h) { Pictures::Mode(c, x, y, w, h, m.emblem, m.top, m.bottom); }});
    const struct { const char* name; unsigned top, bottom, band; int stars; } seasons[] = {
        {"season_clubman", 0x5aa6e0, 0x1f4f80, 0x3d8be0, 1}, {"season_heritage", 0xe07a5a, 0x7a2a14, 0xe0503d, 2},
        {"season_allroad", 0x6fcf8a, 0x1f6a3a, 0x3dbf6a, 3}, {"season_masters", 0xf0c060, 0x805a10, 0xe0a93d, 4}};
    for (const auto& k : seasons)
        s.push_back({k.name, 248, 156, 0, [k](Canvas& c, int x, int y, int w, int h) { Pictures::Season(c, x, y, w, h, k.top, k.bottom, k.band, k.stars); }});
    const struct { const char* name; int bars; } shields[] = {{"license_b", 1}, {"license_a", 2}, {"license_s", 3}, {"license_ss", 4}};
    for (const auto& k : shields)
        s.push_back({k.name, 128, 128, 0, [k](Canvas& c, int x, int y, int w, int h) { Pictures::Shield(c, x, y, w, h, k.bars); }});
}

// Builds the list without drawing anything. Its order is the order of the table in atlas.json, and
// it also settles ties between equal heights when main packs the sprites.
std::vector<Sprite> Sprites() {
    std::vector<Sprite> s;
    s.push_back({"white", 8, 8, 2, [](Canvas& c, int x, int y, int w, int h) {
                     // A constant distance of -10 covers every pixel fully, so this sprite has no
                     // soft edge even at its border.
                     c.Fill(x, y, w, h, Hex(0xffffff), [](float, float) { return -10.0f; });
                 }});
    s.push_back(Rounded("panel", 64, 16, Hex(0x2e3440), Hex(0x1f232b), Hex(0x0b0d10)));
    s.push_back(Rounded("panel_light", 64, 16, Hex(0xf4f4f4), Hex(0xd8dbe0), Hex(0x8a8f99)));
    s.push_back(Rounded("button", 64, 20, Hex(0xffffff), Hex(0xc8c8c8), Hex(0x3c3c3c)));
    s.push_back(Rounded("button_orange", 64, 20, Hex(0xffa040), Hex(0xe0601a), Hex(0x6a2a08)));
    s.push_back(Rounded("button_green", 64, 20, Hex(0x7be07b), Hex(0x2f9e3f), Hex(0x14451b)));
    s.push_back(Rounded("button_red", 64, 20, Hex(0xff6a5e), Hex(0xc0282a), Hex(0x5a0e10)));
    s.push_back(Icon("cup_gold", 128, [](Canvas& c, int x, int y, int w, int h) { Cup(c, x, y, w, h, Hex(0xffcc33), Hex(0x9a6a00)); }));
    s.push_back(Icon("cup_silver", 128, [](Canvas& c, int x, int y, int w, int h) { Cup(c, x, y, w, h, Hex(0xdfe3e8), Hex(0x70767f)); }));
    s.push_back(Icon("cup_bronze", 128, [](Canvas& c, int x, int y, int w, int h) { Cup(c, x, y, w, h, Hex(0xd98b4a), Hex(0x6e3a12)); }));
    s.push_back(Icon("lock", 64, [](Canvas& c, int x, int y, int w, int h) {
        // Adding 100 below y = -6 pushes the lower half of the ring far outside, which leaves only
        // the upper arch.
        c.Fill(x, y, w, h, Hex(0xd0d4da), [](float px, float py) { return std::fabs(Canvas::Circle(px, py + 6, 14)) - 4 + (py > -6 ? 100 : 0); });
        c.Fill(x, y, w, h, Hex(0xd0d4da), [](float px, float py) { return std::min(Canvas::Segment(px, py, -14, -6, -14, 2, 8), Canvas::Segment(px, py, 14, -6, 14, 2, 8)); });
        c.Fill(x, y, w, h, Hex(0xf2b632), [](float px, float py) { return Canvas::RoundedBox(px, py - 12, 22, 16, 4); });
        c.Fill(x, y, w, h, Hex(0x5a3c00), [](float px, float py) { return std::min(Canvas::Circle(px, py - 8, 4), Canvas::Segment(px, py, 0, -8, 0, -20, 3)); });
    }));
    s.push_back(Icon("coin", 64, [](Canvas& c, int x, int y, int w, int h) {
        c.Fill(x, y, w, h, Hex(0xb07800), [](float px, float py) { return Canvas::Circle(px, py, 30); });
        c.Fill(x, y, w, h, Hex(0xffd23f), [](float px, float py) { return Canvas::Circle(px, py, 25); });
        c.Fill(x, y, w, h, Hex(0xb07800), [](float px, float py) { return std::fabs(Canvas::Circle(px, py, 18)) - 1.5f; });
        c.Fill(x, y, w, h, Hex(0xb07800), [](float px, float py) { return Canvas::RoundedBox(px, py, 4, 11, 2); });
    }));
    s.push_back(Icon("gold", 64, [](Canvas& c, int x, int y, int w, int h) {
        // Despite its name this icon is a blue gem: a dark pentagon, a lighter one inside it and a
        // translucent white facet at the upper left.
        c.Fill(x, y, w, h, Hex(0x1f7fbf), [](float px, float py) { return Canvas::Polygon(px, py, {{-26, -8}, {-12, -24}, {12, -24}, {26, -8}, {0, 26}}); });
        c.Fill(x, y, w, h, Hex(0x7fd4ff), [](float px, float py) { return Canvas::Polygon(px, py, {{-18, -8}, {-8, -18}, {8, -18}, {18, -8}, {0, 16}}); });
        c.Fill(x, y, w, h, Hex(0xffffff, 0.6f), [](float px, float py) { return Canvas::Polygon(px, py, {{-8, -18}, {0, -8}, {-18, -8}}); });
    }));
    s.push_back(Icon("arrow_right", 64, [](Canvas& c, int x, int y, int w, int h) { Arrow(c, x, y, w, h, 0); }));
    s.push_back(Icon("arrow_down", 64, [](Canvas& c, int x, int y, int w, int h) { Arrow(c, x, y, w, h, 90); }));
    s.push_back(Icon("arrow_left", 64, [](Canvas& c, int x, int y, int w, int h) { Arrow(c, x, y, w, h, 180); }));
    s.push_back(Icon("arrow_up", 64, [](Canvas& c, int x, int y, int w, int h) { Arrow(c, x, y, w, h, 270); }));
    s.push_back(Icon("check", 64, [](Canvas& c, int x, int y, int w, int h) {
        c.Fill(x, y, w, h, Hex(0x3ccf4e), [](float px, float py) {
            return std::min(Canvas::Segment(px, py, -20, 0, -6, 16, 11), Canvas::Segment(px, py, -6, 16, 22, -18, 11));
        });
    }));
    // A round lamp (start lights): a dark rim around a white face the widget colour tints.
    s.push_back(Icon("lamp", 96, [](Canvas& c, int x, int y, int w, int h) {
        const float r = w * 0.5f - 1;
        c.Fill(x, y, w, h, Hex(0x1a1a1a), [=](float px, float py) { return Canvas::Circle(px, py, r); });
        c.FillGradient(x + 6, y + 6, w - 12, h - 12, Hex(0xffffff), Hex(0xb8b8b8),
                       [=](float px, float py) { return Canvas::Circle(px, py, r - 6); });
    }));
    s.push_back(Icon("star", 64, [](Canvas& c, int x, int y, int w, int h) { Star(c, x, y, w, h, Hex(0xffd23f)); }));
    s.push_back(Icon("star_empty", 64, [](Canvas& c, int x, int y, int w, int h) { Star(c, x, y, w, h, Hex(0x5a5f68)); }));
    const struct { const char* name; unsigned col; int bars; } classes[] = {
        {"license_Rally2WD", 0x3d8be0, 1}, {"license_GroupB", 0xe0503d, 2}, {"license_Crossover", 0x3dbf6a, 3}, {"license_Rally4WD", 0xe0a93d, 4}};
    for (auto& k : classes)
        s.push_back(Icon(k.name, 96, [k](Canvas& c, int x, int y, int w, int h) { Badge(c, x, y, w, h, Hex(k.col), k.bars); }));
    // The dial's parts use fixed pixel distances for a 256 pixel cell, so a new size needs new
    // numbers here and in speedo_fill.
    s.push_back(Icon("speedo_bg", 256, [](Canvas& c, int x, int y, int w, int h) {
        c.Fill(x, y, w, h, Hex(0x000000, 0.6f), [](float px, float py) { return Canvas::Circle(px, py, 126); });
        c.Fill(x, y, w, h, Hex(0x3a3f48), [](float px, float py) { return std::fabs(Canvas::Circle(px, py, 110)) - 12; });
        for (int i = 0; i <= 10; ++i) {
            // Eleven ticks sweep 270 degrees clockwise: i = 0 lies at 135 degrees, lower left, i =
            // 5 at 270, straight up, and i = 10 at 405, lower right.
            float a = (135 + i * 27) * kPi / 180;
            float ca = std::cos(a), sa = std::sin(a);
            c.Fill(x, y, w, h, Hex(0xffffff), [=](float px, float py) { return Canvas::Segment(px, py, 84 * ca, 84 * sa, 96 * ca, 96 * sa, i % 5 ? 3.0f : 5.0f); });
        }
    }));
    s.push_back(Icon("speedo_fill", 256, [](Canvas& c, int x, int y, int w, int h) {
        // The ring covers radii 100 to 120, within the grey ring's 98 to 122 in speedo_bg, so 2
        // pixels of grey stay visible on each side when the two are laid over each other.
        c.Fill(x, y, w, h, Hex(0xff7a1a), [](float px, float py) { return std::fabs(Canvas::Circle(px, py, 110)) - 10; });
    }));
    s.push_back({"speedo_needle", 16, 128, 0, [](Canvas& c, int x, int y, int w, int h) {
                     c.Fill(x, y, w, h, Hex(0xff3b2f), [](float px, float py) { return Canvas::Polygon(px, py, {{-6, 60}, {0, -62}, {6, 60}}); });
                 }});
    const RGBA ctrl = Hex(0xffffff, 0.85f);
    s.push_back(Icon("btn_gas", 160, [ctrl](Canvas& c, int x, int y, int w, int h) {
        ControlButton(c, x, y, w, h, Hex(0x3ccf4e), [](float px, float py) {
            // Inside the box the second distance turns positive where the remainder is within 2 of
            // 7, which cuts a 4 pixel gap every 14 pixels. At py = 5 the remainder of 105 is 7,
            // giving +2, so nothing is drawn. Adding 100 keeps the value positive, as py stays
            // above -80 in a 160 pixel cell.
            return std::min(Canvas::RoundedBox(px, py + 4, 22, 40, 8), 1e9f) > 0 ? Canvas::RoundedBox(px, py + 4, 22, 40, 8)
                                                                                : std::max(Canvas::RoundedBox(px, py + 4, 22, 40, 8), -std::fabs(std::fmod(py + 100, 14.0f) - 7) + 2);
        });
        (void)ctrl;
    }));
    s.push_back(Icon("btn_brake", 160, [](Canvas& c, int x, int y, int w, int h) {
        ControlButton(c, x, y, w, h, Hex(0xe0503d), [](float px, float py) { return Canvas::RoundedBox(px, py, 36, 26, 8); });
    }));
    s.push_back(Icon("btn_handbrake", 160, [](Canvas& c, int x, int y, int w, int h) {
        ControlButton(c, x, y, w, h, Hex(0xe0a93d), [](float px, float py) {
            return std::min(Canvas::Segment(px, py, -22, 28, 18, -30, 14), Canvas::Circle(px, py - 32 + 2, 0) + 1e9f);
        });
    }));
    s.push_back(Icon("btn_left", 160, [](Canvas& c, int x, int y, int w, int h) {
        ControlButton(c, x, y, w, h, Hex(0x3d8be0), [](float px, float py) { return Canvas::Polygon(px, py, {{-34, 0}, {22, -34}, {22, 34}}); });
    }));
    s.push_back(Icon("btn_right", 160, [](Canvas& c, int x, int y, int w, int h) {
        ControlButton(c, x, y, w, h, Hex(0x3d8be0), [](float px, float py) { return Canvas::Polygon(px, py, {{34, 0}, {-22, 34}, {-22, -34}}); });
    }));
    AddPictures(s);
    return s;
}
}  // namespace

// Collects the sprites, packs them, draws them into one canvas, then writes the picture and the
// table. Packing must come before drawing, as it sets the canvas height and each sprite's x and y.
// Returns 1 if the sprites do not fit or the PNG cannot be written, and 2 if the argument is
// absent.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: atlasgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<Sprite> sprites = Sprites();
    // Shelf packing, tallest first; 2 px gaps keep filtering from bleeding between sprites.
    std::vector<Sprite*> order;
    // order holds pointers into sprites, so nothing may be added to that vector from here on.
    for (Sprite& s : sprites) order.push_back(&s);
    // Similar heights end up on the same shelf, which wastes less space. The stable sort keeps
    // equal heights in list order, so the same list gives the same layout.
    std::stable_sort(order.begin(), order.end(), [](Sprite* a, Sprite* b) { return a->h > b->h; });
    const int size = 1024, gap = 2;  // the width; the height doubles until the sprites fit
    int x = gap, y = gap, shelf = 0;
    for (Sprite* s : order) {
        // The first shelf takes the two 256 pixel dial sprites and two 248 pixel tiles, which
        // brings x to 1018. A third tile would need 1018 + 248 + 2 = 1268, so it opens the next
        // shelf at y = 2 + 256 + 2 = 260.
        if (x + s->w + gap > size) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        s->x = x;
        s->y = y;
        x += s->w + gap;
        shelf = std::max(shelf, s->h);
    }
    // The bottom of the last shelf decides the height. The sprites listed above end at y = 1280,
    // so 1024 is too short and one doubling gives 2048.
    int height = size;
    while (height < y + shelf) height *= 2;
    // Heights go 1024, 2048, 4096, 8192, so this fails once the last shelf ends below 4096.
    if (height > 4096) {
        std::fprintf(stderr, "atlasgen: sprites do not fit %dx4096\n", size);
        return 1;
    }
    Canvas canvas(size, height);
    nlohmann::ordered_json table;
    table["image"] = "atlas.png";
    table["width"] = size;
    table["height"] = height;
    table["sprites"] = nlohmann::ordered_json::array();
    // Walks sprites rather than order, so the table follows the list and not the packing. The
    // cells do not overlap and every draw stays within its own, so the order between sprites does
    // not affect the picture.
    for (Sprite& s : sprites) {
        s.draw(canvas, s.x, s.y, s.w, s.h);
        table["sprites"].push_back({{"name", s.name}, {"x", s.x}, {"y", s.y}, {"w", s.w}, {"h", s.h},
                                    {"border", {s.border, s.border, s.border, s.border}}});
    }
    // If the picture fails, the run ends before atlas.json is opened, so no new table is written
    // without its image.
    if (!canvas.WritePng((out / "atlas.png").string())) {
        std::fprintf(stderr, "atlasgen: cannot write %s\n", (out / "atlas.png").c_str());
        return 1;
    }
    // The temporary stream is flushed and closed at the end of this statement.
    std::ofstream(out / "atlas.json") << table.dump(2) << "\n";
    std::printf("atlasgen: %zu sprites -> %s\n", sprites.size(), out.c_str());
    return 0;
}
