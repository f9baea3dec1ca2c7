/*
 * Checks reading, parsing and writing of WAV data, including broken input and a file that is still
 * being written. MakeWav assembles files byte by byte, so the parser is tested against bytes that
 * WavFile::Write did not produce. Whatever the input format, parsed samples come out as 16-bit
 * integers. The tests that touch the disk use TempPath and delete their file before the later
 * ASSERTs, so a failure there leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/audio/WavFile.h"
#include "engine/audio/WavWriter.h"

namespace {
// Builds a WAV image in memory with a LIST chunk ahead of fmt. The parser therefore has to walk
// the chunks and cannot rely on fixed offsets. With withData false the data chunk is left out
// altogether.
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data,
                             bool withData = true) {
    std::vector<uint8_t> b;
    b.reserve(64 + data.size());
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i])); };
    // The RIFF size is left at 0, so parsing must not depend on it.
    tag("RIFF"); u32(0); tag("WAVE");
    // The size field says 3 but four bytes follow. A reader that skips just the stated size lands
    // on the pad byte and misses fmt.
    tag("LIST"); u32(3); for (char c : {'a', 'b', 'c', '\0'}) b.push_back(static_cast<uint8_t>(c));  // odd chunk + pad byte
    tag("fmt "); u32(16); u16(format); u16(channels); u32(rate); u32(rate * channels * bits / 8);
    u16(static_cast<uint16_t>(channels * bits / 8)); u16(bits);
    if (withData) { tag("data"); u32(static_cast<uint32_t>(data.size())); for (uint8_t d : data) b.push_back(d); }
    return b;
}

std::filesystem::path TempPath(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("rally_wav_") + name + "_" + std::to_string(::getpid()) + ".wav");
}
}  // namespace

TEST(WavFileTest, WriteThenReadGivesTheSameSamples) {
    WavFile w;
    w.channels = 2;
    w.frequency = 22050;
    w.samples = {0, 1, -1, 32767, -32768, 1234};
    const auto path = TempPath("roundtrip");
    ASSERT_TRUE(w.Write(path.string()));
    auto r = WavFile::Read(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->channels, 2);
    EXPECT_EQ(r->frequency, 22050);
    EXPECT_EQ(r->samples, w.samples);
    // Six interleaved samples over two channels make three frames.
    EXPECT_EQ(r->frameCount(), 3);
    EXPECT_DOUBLE_EQ(r->length(), 3.0 / 22050);
}

TEST(WavFileTest, ReadsOtherSampleFormatsAsSixteenBit) {
    float f[2] = {0.5f, -2.0f};  // out of range floats clamp
    std::vector<uint8_t> fbytes(8);
    std::memcpy(fbytes.data(), f, 8);
    // 8-bit samples are centred on 128, so 255 becomes 127 * 256 and 0 becomes -32768. 24-bit
    // drops the lowest byte, leaving 0x1234. Floats scale by 32767 with rounding, 0.5 giving
    // 16384, and -2.0 clamps to -1.0, giving -32767.
    struct Case {
        const char* name;
        uint16_t format, bits;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    } cases[] = {
        {"8-bit unsigned", 1, 8, {128, 255, 0}, {0, 127 << 8, -32768}},
        {"24-bit", 1, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}, {0x1234, -1}},
        {"32-bit float", 3, 32, fbytes, {16384, -32767}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = WavFile::Parse(MakeWav(c.format, 1, 8000, c.bits, c.data));
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->samples, c.expected);
    }
}

TEST(WavFileTest, RejectsMalformedFiles) {
    // The reason is a fragment that the error text must contain, so a file rejected for the wrong
    // cause fails the test.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "RIFF"},
        {"not wave", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "RIFF"},
        {"no data chunk", MakeWav(1, 1, 8000, 16, {}, false), "data"},
        {"no channels", MakeWav(1, 0, 8000, 16, {0, 0}), "fmt"},
        {"compressed", MakeWav(2, 1, 8000, 4, {0, 0}), "unsupported"},
        {"absurd channel count", MakeWav(1, 200, 8000, 16, {0, 0}), "implausible"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(WavFile::Read("/nonexistent/dir/x.wav", &error).has_value());
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(WavFileTest, TruncatedDataKeepsTheWholeFrames) {
    auto bytes = MakeWav(1, 2, 8000, 16, {1, 0, 2, 0, 3, 0, 4, 0});
    // The header still promises 8 bytes but 5 remain. A 16-bit stereo frame takes 4, so one whole
    // frame is kept and the odd byte is dropped.
    bytes.resize(bytes.size() - 3);  // cut in the middle of the second frame
    auto w = WavFile::Parse(bytes);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->samples, (std::vector<int16_t>{1, 2}));
}

TEST(WavWriterTest, FileIsValidAfterEveryAppend) {
    const auto path = TempPath("stream");
    WavWriter writer;
    ASSERT_TRUE(writer.Open(path.string(), 2, 44100));
    const float frames[6] = {0.0f, 0.5f, -0.5f, 1.0f, 2.0f, -3.0f};
    writer.Append(frames, 3);
    {
        // The file parses while the writer is still open, so the sizes in its header must already
        // match the data after each Append.
        auto mid = WavFile::Read(path.string());  // not closed yet
        ASSERT_TRUE(mid.has_value());
        EXPECT_EQ(mid->frameCount(), 3);
        // Values outside -1..1 clamp before scaling: 2.0 gives 32767 and -3.0 gives -32767.
        EXPECT_EQ(mid->samples, (std::vector<int16_t>{0, 16384, -16384, 32767, 32767, -32767}));
    }
    writer.Append(frames, 3);
    writer.Close();
    auto done = WavFile::Read(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->frameCount(), 6);
    // The count covers both appends and can still be read after Close.
    EXPECT_EQ(writer.framesWritten(), 6);
    EXPECT_FALSE(writer.Open("/nonexistent/dir/x.wav", 2, 44100));
}
