/*
 * Pins down the JSON codec from both sides: the exact text the encoder writes, and what the
 * decoder accepts, refuses and leaves alone. The sample records list their members in Fields();
 * the encoder follows that order and the decoder matches by name. Exact text matters because reply
 * tokens are computed over it, so a changed space or digit would break verification. Decoding has
 * two stages, Parse for syntax and nesting depth, then DecodeAs or Decode for types and ranges.
 */
#include "engine/net/ServerJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using ojson = nlohmann::ordered_json;

enum class VehicleClass { GroupA, GroupB, GroupC };
// One byte wide, so a decoded value such as 300 has to be refused and not cut down to 44.
enum class Small : uint8_t { Zero, One };

struct Finance {
    int32_t money = 0;
    int32_t gold = 0;
    static constexpr auto Fields() {
        return std::tuple{MakeField("money", &Finance::money), MakeField("gold", &Finance::gold)};
    }
};

// lastUpgradeInd and currentLevel have defaults other than 0, so a test can tell a kept default
// from a member that was zeroed.
struct Vehicle {
    std::string vehicleId;
    int32_t lastUpgradeInd = -1;
    int32_t currentLevel = 1;
    std::vector<std::string> stickers;
    bool licensed = false;
    static constexpr auto Fields() {
        return std::tuple{MakeField("vehicleId", &Vehicle::vehicleId), MakeField("lastUpgradeInd", &Vehicle::lastUpgradeInd),
                          MakeField("currentLevel", &Vehicle::currentLevel), MakeField("stickers", &Vehicle::stickers),
                          MakeField("licensed", &Vehicle::licensed)};
    }
};

// Mixes integer widths, a float, enumerations, nested records, a list, a map and an optional, so
// that one value exercises many codec paths.
struct Profile {
    int64_t client_id = 0;
    std::string display_name;
    uint8_t day = 0;
    float volume = 0.6f;
    VehicleClass vehicleClass = VehicleClass::GroupA;
    Small small = Small::Zero;
    Finance finance;
    std::vector<Vehicle> vehicles;
    std::map<VehicleClass, Finance> byClass;
    // The optional is what makes a JSON null acceptable here; a plain record such as finance
    // refuses it.
    std::optional<std::vector<int32_t>> orgScreenSize;
    Vector3 position;
    // Same order as the declarations above. Reordering this tuple changes the encoded text and
    // breaks the golden strings below.
    static constexpr auto Fields() {
        return std::tuple{MakeField("client_id", &Profile::client_id), MakeField("display_name", &Profile::display_name),
                          MakeField("day", &Profile::day),           MakeField("volume", &Profile::volume),
                          MakeField("vehicleClass", &Profile::vehicleClass), MakeField("small", &Profile::small),
                          MakeField("finance", &Profile::finance),   MakeField("vehicles", &Profile::vehicles),
                          MakeField("byClass", &Profile::byClass),   MakeField("orgScreenSize", &Profile::orgScreenSize),
                          MakeField("position", &Profile::position)};
    }
};

TEST(ServerJsonEncode, GoldenTexts) {
    JsonWriter form;
    form.BeginObject();
    form.Key("a"), ServerJson::Write(form, 1);
    form.Key("b"), ServerJson::Write(form, "x");
    form.EndObject();
    // The separator is a comma and a space, with no space after the colon. Other JSON writers
    // space this differently, and their text would not match a token.
    EXPECT_EQ(form.str(), R"({"a":1, "b":"x"})");

    EXPECT_EQ(ServerJson::Encode(Finance{500, 3}), R"({"money":500, "gold":3})");
    EXPECT_EQ(ServerJson::Encode(std::vector<std::string>{"p", "q"}), R"(["p", "q"])");
    EXPECT_EQ(ServerJson::Encode(std::vector<std::string>{}), "[]");
    // An enumeration used as a value is wrapped in an object with its number in value__.
    EXPECT_EQ(ServerJson::Encode(VehicleClass::GroupB), R"({"value__":1})");
    EXPECT_EQ(ServerJson::Encode(true), "true");
    EXPECT_EQ(ServerJson::Encode(nullptr), "null");
    // The lowest 64-bit value has no positive counterpart, so a writer that negated it first would
    // overflow.
    EXPECT_EQ(ServerJson::Encode(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    // uint8_t is a character type in C++ and must still come out as a number.
    EXPECT_EQ(ServerJson::Encode(uint8_t{200}), "200");
    EXPECT_EQ(ServerJson::Encode(std::optional<int>{}), "null");
    // As a map key the enumeration loses its wrapper and becomes its number as text: GroupC is 2.
    EXPECT_EQ(ServerJson::Encode(std::map<VehicleClass, int>{{VehicleClass::GroupC, 4}}), R"({"2":4})");
}

TEST(ServerJsonEncode, StringEscapes) {
    struct Case {
        // A std::string with explicit lengths below, because a plain literal would end at the
        // embedded zero byte.
        std::string in;
        const char* out;
    } cases[] = {
        {"\"\\\b\t\n\f\r", R"("\"\\\b\t\n\f\r")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {" /~", R"(" /~")"},
        {"\xc5\x9f", R"("\u015f")"},                    // a Turkish letter, U+015F
        {"caf\xc3\xa9", R"("caf\u00e9")"},              // U+00E9
        {"\xe2\x82\xac", R"("\u20ac")"},                // U+20AC
        {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},      // an emoji above U+FFFF: a surrogate pair
        {"\xff\xc3", R"("\ufffd\ufffd")"},              // malformed UTF-8 never passes through
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},    // an encoded surrogate is malformed
    };
    for (const Case& c : cases) EXPECT_EQ(ServerJson::Encode(c.in), c.out);
}

TEST(ServerJsonEncode, FloatsUseTheShortestTextThatReadsBack) {
    // Shortest for the float's own width. Widened to double first, 0.1f would print as
    // 0.10000000149011612.
    EXPECT_EQ(ServerJson::Encode(0.1f), "0.1");
    EXPECT_EQ(ServerJson::Encode(1.0f), "1");
    EXPECT_EQ(ServerJson::Encode(-2.5f), "-2.5");
    EXPECT_EQ(ServerJson::Encode(0.6f), "0.6");
    EXPECT_EQ(ServerJson::Encode(1e20f), "1e+20");
    EXPECT_EQ(ServerJson::Encode(0.1), "0.1");
    // JSON has no text for NaN or infinity, so both are written as null.
    EXPECT_EQ(ServerJson::Encode(std::nanf("")), "null");
    EXPECT_EQ(ServerJson::Encode(-std::numeric_limits<float>::infinity()), "null");

    // A fixed seed makes the sequence the same on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns, not random values, so tiny, huge and subnormal floats all turn up.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        if (!std::isfinite(f)) continue;
        const std::string text = ServerJson::Encode(f);
        // Guards against a locale that writes a decimal comma.
        ASSERT_EQ(text.find(','), std::string::npos) << text;
        // Compares bits, since == would treat 0 and -0 as equal.
        ASSERT_EQ(std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr)), std::bit_cast<uint32_t>(f)) << text;
        ASSERT_TRUE(nlohmann::json::accept(text)) << text;
    }
}

TEST(ServerJsonEncode, RecordsListAllFieldsInDeclarationOrder) {
    Profile p;
    p.client_id = 42;
    p.display_name = "Player 7";
    p.vehicleClass = VehicleClass::GroupC;
    p.vehicles = {Vehicle{"SubaruXV", 2, 3, {"red"}, true}};
    p.byClass = {{VehicleClass::GroupB, {1, 2}}};
    p.orgScreenSize = std::vector<int32_t>{1920, 1080};
    p.position = {1, 2.5f, -3};
    // Members left untouched, such as day and finance, are still written with their defaults. The
    // byClass key is "1" because GroupB is 1.
    EXPECT_EQ(ServerJson::Encode(p),
              R"({"client_id":42, "display_name":"Player 7", "day":0, "volume":0.6, "vehicleClass":{"value__":2}, )"
              R"("small":{"value__":0}, "finance":{"money":0, "gold":0}, )"
              R"("vehicles":[{"vehicleId":"SubaruXV", "lastUpgradeInd":2, "currentLevel":3, "stickers":["red"], "licensed":true}], )"
              R"("byClass":{"1":{"money":1, "gold":2}}, "orgScreenSize":[1920, 1080], "position":{"x":1, "y":2.5, "z":-3}})");
}

// A reply token covers our encoder's text of the parsed data object, so re-encoding parsed text
// must give the same text back.
TEST(ServerJsonEncode, ReencodingParsedTextGivesTheSameText) {
    Profile p;
    p.display_name = "\xc5\x9f\xf0\x9f\x98\x80 \"q\"";
    // The text 0.1 is parsed into a double, whose shortest text is again 0.1, so the round trip is
    // stable although the float and the double differ slightly.
    p.volume = 0.1f;
    p.vehicles = {Vehicle{"a", -1, 1, {}, false}};
    // A very small value, the largest finite float and negative zero are where a pass through
    // double is most likely to change the text.
    p.position = {1e-7f, 3.4028235e38f, -0.0f};
    const std::string text = ServerJson::Encode(p);
    auto parsed = ServerJson::Parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(ServerJson::EncodeJson(*parsed), text);
    // z comes before a, so a parser that sorted its keys would change the text. The input has no
    // spaces, and the encoder puts in its own.
    EXPECT_EQ(ServerJson::EncodeJson(ojson::parse(R"({"z":1,"a":[true,null,"x",1.5],"m":{}})")),
              R"({"z":1, "a":[true, null, "x", 1.5], "m":{}})");
}

TEST(ServerJsonDecode, ByMemberNameWithDefaultsKeptAndUnknownMembersIgnored) {
    auto j = ojson::parse(R"({"vehicles":[{"vehicleId":"A","currentLevel":4,"extra":[1,2]},{}],
                             "unknown":{"deep":true},"client_id":9007199254740993,
                             "vehicleClass":{"value__":1},"small":1,"day":3.0,"volume":2,
                             "byClass":{"2":{"gold":5}},"orgScreenSize":null,"position":{"y":2}})");
    std::string error;
    auto p = ServerJson::DecodeAs<Profile>(j, &error);
    ASSERT_TRUE(p) << error;
    // This is 2^53 + 1, which a double cannot hold; a decoder going through double would return
    // 9007199254740992.
    EXPECT_EQ(p->client_id, 9007199254740993);
    EXPECT_EQ(p->display_name, "");
    // The text was 3.0: a number with no fractional part is accepted for an integer, while 1.5 is
    // refused in the next test.
    EXPECT_EQ(p->day, 3);
    EXPECT_EQ(p->volume, 2.0f);
    EXPECT_EQ(p->vehicleClass, VehicleClass::GroupB);
    // Given as a bare 1, while vehicleClass came wrapped in value__; both forms are accepted.
    EXPECT_EQ(p->small, Small::One);
    ASSERT_EQ(p->vehicles.size(), 2u);
    EXPECT_EQ(p->vehicles[0].vehicleId, "A");
    EXPECT_EQ(p->vehicles[0].currentLevel, 4);
    EXPECT_EQ(p->vehicles[0].lastUpgradeInd, -1) << "a missing member keeps the constructor's value";
    EXPECT_EQ(p->vehicles[1].currentLevel, 1);
    // Checked before the lookup, because operator[] on a map would insert a missing key and hide
    // the failure.
    ASSERT_EQ(p->byClass.count(VehicleClass::GroupC), 1u);
    EXPECT_EQ(p->byClass[VehicleClass::GroupC].gold, 5);
    EXPECT_FALSE(p->orgScreenSize);
    EXPECT_EQ(p->position.y, 2.0f);
}

TEST(ServerJsonDecode, WrongKindsAndOutOfRangeNumbersAreRefused) {
    struct Case {
        const char* json;
        // The path at which the error text must start, with dots for members and brackets for list
        // indexes. An empty path matches any text, so the first row checks only the refusal.
        const char* where;
    } cases[] = {
        {R"([])", ""},                                        // a record needs an object
        {R"({"client_id":"12"})", "client_id"},               // text for a number
        {R"({"client_id":1.5})", "client_id"},                // fraction for an integer
        {R"({"client_id":9223372036854775808})", "client_id"},
        {R"({"day":256})", "day"},                            // byte width
        {R"({"day":-1})", "day"},
        {R"({"finance":{"money":2147483648}})", "finance.money"},
        {R"({"finance":{"gold":-2147483649}})", "finance.gold"},
        {R"({"finance":[1,2]})", "finance"},                  // an array for a record
        {R"({"vehicles":{"vehicleId":"A"}})", "vehicles"},    // an object for a list
        {R"({"vehicles":[{"licensed":1}]})", "vehicles[0].licensed"},
        {R"({"vehicles":[{"stickers":[1]}]})", "vehicles[0].stickers[0]"},
        {R"({"small":{"value__":300}})", "small"},            // enumeration width
        {R"({"vehicleClass":"GroupB"})", "vehicleClass"},
        {R"({"volume":1e300})", "volume"},                    // beyond float
        {R"({"byClass":{"x":{}}})", "byClass.x"},             // map key not a number
        {R"({"finance":null})", "finance"},
    };
    for (const Case& c : cases) {
        // A fresh target for each case, so one refused decode cannot affect the next.
        Profile p;
        p.display_name = "unchanged";
        std::string error;
        EXPECT_FALSE(ServerJson::Decode(ojson::parse(c.json), p, &error)) << c.json;
        EXPECT_EQ(p.display_name, "unchanged") << "a refused decode leaves the target alone";
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.json << " -> " << error;
    }
}

TEST(ServerJsonDecode, ParseReportsBadText) {
    std::string error;
    // Text cut off in the middle of a member, as an incomplete reply would be.
    EXPECT_FALSE(ServerJson::Parse("{\"data\":", &error));
    EXPECT_FALSE(error.empty());
    auto ok = ServerJson::Parse(R"({"b":1,"a":2})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->begin().key(), "b") << "member order is kept";
}

// The parser recurses once per level: a small reply nested very deep must be refused before it
// is parsed, while brackets inside strings do not count.
TEST(ServerJsonDecode, ParseRefusesRepliesNestedTooDeep) {
    // Even levels open an object and odd ones a list. Three levels around 1 give {"a":[{"a":1}]},
    // and the closers run backwards to match.
    auto nested = [](int levels, const std::string& inner) {
        std::string s;
        for (int i = 0; i < levels; ++i) s += i % 2 ? "[" : "{\"a\":";
        s += inner;
        for (int i = levels; i-- > 0;) s += i % 2 ? "]" : "}";
        return s;
    };
    std::string error;
    const std::string deep(100000, '[');  // 100,000 levels, about 200 KB with its closers
    EXPECT_FALSE(ServerJson::Parse(deep + std::string(100000, ']'), &error));
    EXPECT_NE(error.find("nested deeper than 64"), std::string::npos) << error;
    // Cleared so that the next check cannot pass on the message left by the previous one.
    error.clear();
    // One level past the limit; together with the exact limit below, this fixes the boundary from
    // both sides.
    EXPECT_FALSE(ServerJson::Parse(nested(ServerJson::kMaxDepth + 1, "1"), &error));
    EXPECT_FALSE(error.empty());

    // A scanner that took the escaped quote for the end of the string would count the brackets
    // after it and misjudge the depth.
    auto limit = ServerJson::Parse(nested(ServerJson::kMaxDepth, R"("[[{{\"]]")"));
    ASSERT_TRUE(limit) << "exactly the limit, with brackets and an escaped quote inside a string";
    const auto* v = &*limit;
    // Goes down by the same even and odd rule that nested used, so it ends at the innermost
    // string.
    for (int i = 0; i < ServerJson::kMaxDepth; ++i) v = i % 2 ? &(*v)[0] : &(*v)["a"];
    EXPECT_EQ(v->get<std::string>(), "[[{{\"]]");

    // An ordinary reply only four levels deep: siblings do not add up, and the brace inside the
    // string closes nothing.
    auto reply = ServerJson::Parse(R"({"data":{"money":5,"list":[[1,2],{"k":"}"}]},"token":"t"})");
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["data"]["money"], 5);
}

}  // namespace
