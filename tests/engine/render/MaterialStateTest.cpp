/*
 * Checks how materials are shared or copied per renderer, how their properties are stored and
 * defaulted, and how textures take in raw and PNG data. A renderer uses the shared material until
 * material() is called, which gives it a copy of its own. Textures keep row 0 at the bottom while
 * files and downloads start at the top, so the image tests use different colours per row to catch
 * a missing flip. Loading a PNG gives the size at once, and pixel errors come to light on the
 * first read.
 */
#include <stb_image_write.h>

#include <vector>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

class MaterialStateTest : public RenderFixture {};

TEST_F(MaterialStateTest, SharedMaterialChangesEveryUserInstanceOnlyItsRenderer) {
    MaterialPtr paint = MakeMaterial(Shader::CarPaint, Color::red(), "paint");
    auto* a = MakeBox({0, 0, 0}, Color::white())->GetComponent<MeshRenderer>();
    auto* b = MakeBox({3, 0, 0}, Color::white())->GetComponent<MeshRenderer>();
    a->setSharedMaterial(paint);
    b->setSharedMaterial(paint);

    // Changed through the pointer and not through a renderer, so both users must see it without
    // being told.
    paint->SetColor("_Color", Color::blue());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::blue());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::blue());

    // material() gives a its own copy: changing it leaves the shared one and b alone.
    MaterialPtr own = a->material();
    EXPECT_NE(own, paint);
    EXPECT_EQ(own->shader(), std::string(Shader::CarPaint));
    EXPECT_EQ(own->name, "paint (Instance)");
    own->setColor(Color::green());
    EXPECT_EQ(a->material(), own) << "the instance is made once";
    EXPECT_EQ(paint->color(), Color::blue());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::blue());
    // Once the instance exists, sharedMaterial() returns it too, not the material that was set
    // before.
    EXPECT_EQ(a->sharedMaterial()->color(), Color::green());

    // Setting a shared material again drops the instance.
    a->setSharedMaterial(paint);
    EXPECT_EQ(a->sharedMaterial(), paint);
    // Asking again makes a new copy of paint, so even a plain read through material() ends the
    // sharing.
    EXPECT_NE(a->material(), paint);
}

TEST_F(MaterialStateTest, PropertiesDefaultsAndShaderDeclarations) {
    Material m(std::string(Shader::CarPaint));
    // What the shader declares counts as present before it is set. Other names, such as the
    // strength below, appear only once a value is stored.
    EXPECT_TRUE(m.HasProperty("_Cubemap"));
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_ReflectionTex"));
    m.SetFloat("_ReflectionTex_Strength", 0.5f);
    EXPECT_TRUE(m.HasProperty("_ReflectionTex_Strength"));
    // An unset colour reads as white, and an unset float as the default the caller passes.
    EXPECT_EQ(m.GetColor("_Unset"), Color::white());
    EXPECT_FLOAT_EQ(m.GetFloat("_Unset", 7.0f), 7.0f);

    int id = Shader::PropertyToID("_Color");
    EXPECT_EQ(id, Shader::PropertyToID("_Color"));
    EXPECT_NE(id, Shader::PropertyToID("_MainTex"));
    EXPECT_EQ(Shader::IDToName(id), "_Color");
    // Written by id and read by name: both must reach the same stored value.
    m.SetColor(id, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 0.4f));

    auto tex = std::make_shared<Texture2D>(4, 4);
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture(), tex);
    // Scale and offset are kept per name, even though no texture was set under this one. Without a
    // set value the scale is (1, 1).
    m.SetTextureScale("_ScanlineTex", {320, 1});
    m.SetTextureOffset("_ScanlineTex", {0.5f, 0});
    EXPECT_EQ(m.GetTextureScale("_ScanlineTex"), Vector2(320, 1));
    EXPECT_EQ(m.GetTextureOffset("_ScanlineTex"), Vector2(0.5f, 0));
    EXPECT_EQ(m.GetTextureScale("_MainTex"), Vector2(1, 1));
    m.SetTexture("_MainTex", nullptr);
    EXPECT_EQ(m.mainTexture(), nullptr);

    EXPECT_FALSE(m.isTransparent());
    // Transparency follows the shader until a render queue is set by hand, which then decides,
    // even with the glass shader still in place.
    m.setShader(Shader::Glass);
    EXPECT_TRUE(m.isTransparent());
    m.setRenderQueue(RenderQueue::Geometry);
    EXPECT_FALSE(m.isTransparent());
}

TEST_F(MaterialStateTest, TexturePixelsFromDownloadsAndBadImages) {
    Texture2D t(2, 2);
    // Top-down rows as a download gives them: red on top, blue at the bottom.
    const uint8_t topDown[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    ASSERT_TRUE(t.LoadRawTextureDataTopDown(topDown, sizeof topDown));
    // y = 1 is the top row, which came first in the data.
    EXPECT_EQ(t.GetPixel(0, 1), Color::red());
    EXPECT_EQ(t.GetPixel(1, 0), Color::blue());
    unsigned v = t.version();
    // 2x2 pixels of 4 bytes need 16, so 12 are refused. The version must stay put, because nothing
    // changed.
    EXPECT_FALSE(t.LoadRawTextureData(topDown, 12)) << "wrong size is refused";
    EXPECT_EQ(t.version(), v);
    const uint8_t garbage[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(t.LoadImage(garbage, sizeof garbage));
    EXPECT_EQ(t.width(), 2);
}

TEST_F(MaterialStateTest, FileImagesSizeAtOnceAndDecodeOnFirstRead) {
    // A 3x2 image, rows top-down as files store them: a red row over a blue one.
    uint8_t rgba[24];
    for (int i = 0; i < 6; ++i) {
        const bool top = i < 3;
        const uint8_t px[4] = {static_cast<uint8_t>(top ? 255 : 0), 0, static_cast<uint8_t>(top ? 0 : 255), 255};
        std::copy(px, px + 4, rgba + i * 4);
    }
    std::vector<uint8_t> png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<uint8_t>*>(ctx);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, 3, 2, 4, rgba, 12);
    // The cut-off case below passes only the first 40 bytes, so the whole file must be longer than
    // that.
    ASSERT_GT(png.size(), 40u);

    Texture2D t(1, 1);
    const unsigned v = t.version();
    ASSERT_TRUE(t.LoadImage(png.data(), png.size()));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    // The version moves with the load itself, before the pixels are first read.
    EXPECT_NE(t.version(), v);
    EXPECT_EQ(t.pixels().size(), 24u);
    EXPECT_EQ(t.GetPixel(2, 1), Color::red());
    EXPECT_EQ(t.GetPixel(0, 0), Color::blue());

    // Pixels written before the first read land on the decoded image, not under it.
    Texture2D edited(1, 1);
    ASSERT_TRUE(edited.LoadImage(png.data(), png.size()));
    edited.SetPixel(1, 0, Color::green());
    EXPECT_EQ(edited.GetPixel(1, 0), Color::green());
    EXPECT_EQ(edited.GetPixel(0, 0), Color::blue());

    // A sound header over a cut-off body: the size is known, the unreadable pixels stay white.
    std::vector<std::string> errors;
    auto previous = Log::SetSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    Texture2D cut(1, 1);
    // The outcome is kept and asserted only after the old sink is back: a failed ASSERT returns at
    // once and would leave a sink holding a reference to the dead errors list. The first 40 bytes
    // hold the PNG signature (8) and the header chunk (25), plus 7 bytes of what follows.
    const bool taken = cut.LoadImage(png.data(), 40);
    // This first read triggers the decoding, so it must come while the sink is still in place to
    // catch the error.
    const Color corner = cut.GetPixel(0, 0);
    Log::SetSink(previous);
    ASSERT_TRUE(taken);
    EXPECT_EQ(cut.width(), 3);
    EXPECT_EQ(cut.pixels().size(), 24u);
    EXPECT_EQ(corner, Color::white());
    EXPECT_EQ(errors.size(), 1u);
}
