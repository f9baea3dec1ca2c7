/*
 * Checks number, time and text helpers against fixed expected results, then the transform search
 * and the debug log inside a running engine. The format tests need no engine and share no state;
 * their loops use EXPECT, so one bad row does not hide the rows after it. The last test depends on
 * its order: messages are logged first without a GameManager and then with one, since the
 * manager's presence changes what is printed.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/GameObject.h"
#include "foundation/Custom.h"
#include "race/GameManager.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/foundation/LogCapture.h"

TEST(CustomFormat, Numbers) {
    struct Case { std::string got, want; } cases[] = {
        {Custom::ToCurrency(int64_t{0}), "0"},          {Custom::ToCurrency(int64_t{-5}), "0"},
        {Custom::ToCurrency(int64_t{1234567}), "1,234,567"}, {Custom::ToCurrency(int64_t{36000}), "36,000"},
        {Custom::ToCurrency(999.0), "999"},             {Custom::ToHit(1234.4), "1,234HIT"},
        {Custom::ToDriftScore(1500.6f), "1,501 Hits"},  {Custom::ToPrecent(45), "%45"},
        {Custom::ToRank(1), "1st"},                     {Custom::ToRank(2), "2nd"},
        {Custom::ToRank(3), "3rd"},                     {Custom::ToRank(11), "11th"},
        {Custom::ToRank(21), "21th"},                   {Custom::ToString(0.6), "0.6"},
        {Custom::ToString(std::string("Ab"), true), "AB"}, {Custom::ToString(true), "True"},
        {Custom::Implode({"a", "b", "c"}, ", "), "a, b, c"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(Custom::ToInt32(2.5), 2) << "half to even";
    // A negative number is held at 0; a plain conversion to 32 unsigned bits would wrap -3 to
    // 4294967293.
    EXPECT_EQ(Custom::ToUInt32(-3), 0);
}

// The int form is callable as is; the number form decides zero half to even but shows the
// number rounded half away from zero, as the number format does.
TEST(CustomFormat, CurrencyOfIntsAndOfNumbers) {
    // The amount stays an int on purpose: it converts equally well to int64_t and to double, so
    // with those two forms alone the call would be ambiguous and not compile.
    struct IntCase { int amount; const char* want; } ints[] = {
        {0, "0"}, {-5, "0"}, {1, "1"}, {999, "999"}, {1000, "1,000"}, {36000, "36,000"}, {1234567, "1,234,567"},
    };
    for (auto c : ints) EXPECT_EQ(Custom::ToCurrency(c.amount), c.want) << c.amount;
    // 0.5 is a tie that goes to the even 0 and shows "0", while 2.5 is not zero by that rule and
    // is then shown rounded up as "3". Rounding 999.5 adds a digit, so the separator has to be
    // placed after rounding.
    struct NumCase { double amount; const char* want; } nums[] = {
        {2.5, "3"},  {1.5, "2"},  {3.5, "4"},        {0.5, "0"},          {0.4, "0"},
        {0.6, "1"},  {-3.0, "0"}, {1234.5, "1,235"}, {999.5, "1,000"},    {36000.0, "36,000"},
    };
    for (auto c : nums) EXPECT_EQ(Custom::ToCurrency(c.amount), c.want) << c.amount;
}

// 2.3f lies slightly below 2.3. Multiplied by 1000 in double it would be about 2299.99995 and be
// cut to 2299; the float product rounds to 2300 first. The 0.0004 rows show that less than a
// millisecond becomes 0 on either side of zero.
TEST(CustomFormat, Time2LongMultipliesInFloat) {
    struct Case { float s; int64_t ms; } cases[] = {
        {2.3f, 2300}, {-2.3f, -2300}, {1.2345f, 1234}, {65.25f, 65250}, {0.0f, 0}, {0.0004f, 0}, {-0.0004f, 0},
    };
    for (auto c : cases) EXPECT_EQ(Custom::Time2Long(c.s), c.ms) << c.s;
}

TEST(CustomFormat, RaceTimesAndReadableTimes) {
    EXPECT_EQ(Custom::Time2String(0), "-:--.---");
    EXPECT_EQ(Custom::Time2String(-1), "-:--.---");
    EXPECT_EQ(Custom::Time2String(65.25f), "01:05.250");
    EXPECT_EQ(Custom::Time2String(3725), "01:02:05");
    EXPECT_EQ(Custom::Time2Long(1.2345f), 1234);
    // Part units round up: 40 days are more than one month and read "2 months", 400 days are more
    // than one year and read "2 years". Exact multiples such as 7200 s stay as they are.
    struct Case { int64_t s; const char* want; } cases[] = {
        {45, "45 seconds"}, {3, "Now"},        {-20, "Now"},         {60, "1 minute"},
        {120, "2 minutes"}, {7200, "2 hours"}, {86400, "1 day"},     {40 * 86400, "2 months"},
        {400 * 86400, "2 years"},
    };
    for (auto c : cases) EXPECT_EQ(Custom::ToReadableTime(c.s), c.want) << c.s;
}

TEST(CustomFormat, TimeStampsAndTexts) {
    // The clock is read again inside the call. Should a second pass in between, the elapsed time
    // only grows to 61, so the check still holds.
    EXPECT_TRUE(Custom::IsPassTime(Custom::UtcTimestampNow() - 60, 60)) << "exactly the interval ago counts";
    EXPECT_FALSE(Custom::IsPassTime(Custom::UtcTimestampNow() + 100, 0)) << "a future check time never passes";
    EXPECT_EQ(Custom::UtcTimestampToDate(0), "1970-01-01 00:00:00");
    EXPECT_EQ(Custom::GetLocalizeStr("Wait %rep_me0% s", ""), "Wait %rep_me0% s");
    EXPECT_EQ(Custom::GetLocalizeStr("Wait %rep_me0% s", "5"), "Wait 5 s");
    std::vector<std::string> reps{"x", "y"};
    EXPECT_EQ(Custom::GetLocalizeStr("%rep_me0%-%rep_me1%-%rep_me0%", &reps), "x-y-x");
    EXPECT_EQ(Custom::GetLocalizeStr("%rep_me0%", nullptr), "%rep_me0%");
    // The first pass turns %25 into a percent sign and leaves "a%20b"; the second gives "a b".
    EXPECT_EQ(Custom::UrlDecode("a%2520b"), "a b") << "decodes until nothing changes";
    EXPECT_EQ(Custom::GetHashSha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(std::regex_match(Custom::RandomUser(), std::regex("Player [0-9]{5}")));
    EXPECT_EQ(Custom::GetRandomStr(false, false, 3), "nanik");
    EXPECT_EQ(Custom::GetTimestamp().size(), 18u);
    // One full turn is added before the limits apply: -370 + 360 = -10. Limiting alone would give
    // -90.
    EXPECT_FLOAT_EQ(Custom::ClampAngle(-370, -90, 90), -10);
}

class CustomTree : public EngineFixture {
protected:
    TestDataDirectory data;  // the manager started below loads and saves its profile there
};

TEST_F(CustomTree, ChildrenSearchAndDebugLog) {
    // Root holds A and C, and A holds Wheel. GetChildren is expected to go below the direct
    // children and to list a parent before its child, without the root itself.
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("Wheel", a->transform());
    GameObject* c = GameObject::Create("C", root->transform());
    c->SetActive(false);
    auto kids = Custom::GetChildren(root->transform());
    ASSERT_EQ(kids.size(), 2u) << "inactive descendants are left out";
    EXPECT_EQ(kids[0], a->transform());
    EXPECT_EQ(kids[1], b->transform());
    // The third argument asks for matching case: "wheel" finds "Wheel" with false and nothing with
    // true.
    EXPECT_EQ(Custom::SearchHierarchyForBone(root->transform(), "wheel", false), b->transform());
    EXPECT_EQ(Custom::SearchHierarchyForBone(root->transform(), "wheel", true), nullptr);
    EXPECT_EQ(Custom::SearchHierarchyForBone(nullptr, "x"), nullptr);

    LogCapture log;
    Custom::DebugLog("before the manager", Custom::DebugType::ServerSync);
    EXPECT_EQ(log.Count("##### ServerSync => before the manager #####"), 1);
    Custom::DebugLog("plain");
    EXPECT_EQ(log.Count("##### plain #####"), 1);
    GameObject::Create("gm")->AddComponent<GameManager>();
    Frames(1);  // the manager claims its instance on its first frame
    // Without an instance the next message would be logged as before, and the check for silence
    // would test the wrong state.
    ASSERT_NE(GameManager::Instance, nullptr);
    Custom::DebugLog("silent with debug off");
    EXPECT_EQ(log.Count("##### silent with debug off #####"), 0);
    // Errors are printed even while debug is off, unlike the message just before.
    Custom::LogError("always");
    EXPECT_EQ(log.Count("##### always #####"), 1);
}
