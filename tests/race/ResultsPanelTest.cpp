/*
 * Wires each results panel by hand while it is inactive, puts known numbers in level->Data, then
 * activates the panel and samples its labels, badge and counter at set times after that moment.
 * Open notes the clock and switches the panel on, Until steps frames to a time counted from there,
 * and Close switches it off, so a further Open is a second showing of the same component. Fields
 * and data must be in place before Open, and the times within one showing must rise, because Until
 * cannot go back.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextLabel.h"
#include "foundation/CountToValue.h"
#include "race/ArenaResultsUI.h"
#include "race/CareerResultsDetailUI.h"
#include "race/TrainingResultsUI.h"
#include "tests/race/LevelFixture.h"

// The game-over window's result panels against a closed result set by hand: what each label
// reads at once, and when the badge shows and the money starts counting (50 frames a second).
namespace {
// Not a number, so a label nobody wrote can be told from one the panel set to "0".
constexpr const char* kUntouched = "-";  // a label's text before the panel writes it

class ResultsPanelTest : public LevelFixture {
protected:
    // Parent of whatever Label, Object and Counter create, read at the time of the call. A test
    // that needs a fresh panel reassigns it first; Open and Close then act on the new one.
    GameObject* panel = nullptr;

    void SetUp() override {
        LevelFixture::SetUp();
        level->Data = std::make_unique<GameData>();
        panel = GameObject::Create("Panel");
        // Inactive before a UI component is added, so the component is first enabled by Open, when
        // its references are already wired.
        panel->SetActive(false);
    }
    TextLabel* Label(const std::string& name) {
        auto* l = GameObject::Create(name, panel->transform())->AddComponent<TextLabel>();
        l->setText(kUntouched);
        return l;
    }
    // Tests pass the opposite of the state they expect later, so a passing check shows that the
    // panel itself switched the object.
    GameObject* Object(const std::string& name, bool active) {
        GameObject* o = GameObject::Create(name, panel->transform());
        o->SetActive(active);
        return o;
    }
    // The counter sits on its label's own object, so deactivating that object takes both out of
    // play.
    CountToValue* Counter(const std::string& name) {
        TextLabel* l = Label(name);
        auto* c = l->gameObject()->AddComponent<CountToValue>();
        c->label = l;
        // The check times rest on this half second: a count begun at 1.6 s is under way at 1.7 s
        // and over at about 2.1 s.
        c->duration = 0.5f;
        return c;
    }
    static std::string Text(const Ref<TextLabel>& l) { return l->text(); }
    // The counter is climbing: past 0 and short of its target.
    static bool Counting(const CountToValue* c, int target) { return c->score > 0 && c->score < target; }
    static std::string Text(const CountToValue* c) { return c->label->text(); }
    // Runs frames until `seconds` after the panel was enabled.
    void Until(double seconds) {
        while (Time::time() - opened_ < seconds - 1e-4) Frames(1);
    }
    // The clock is read before activation, so work done while enabling already counts from time 0.
    void Open() {
        opened_ = Time::time();
        panel->SetActive(true);
    }
    void Close() { panel->SetActive(false); }

private:
    // Clock at the latest Open. Until allows 1e-4 s of slack against it, so 1.7 s takes 85 frames
    // of 0.02 s, not 86 when the summed steps fall just short.
    double opened_ = 0;
};

TEST_F(ResultsPanelTest, ArenaFillsAtOnceAndCountsTheMoneyAfterOnePointSixSeconds) {
    GameData& d = *level->Data;
    d.missionType = MissionType::Drift;
    d.totalCheckpoints = 12;
    d.totalDrift = 5300;
    d.checkpointMoney = 1200;
    d.driftMoney = 530;
    // Deliberately not the sum of its parts: 1200 + 530 is 1730, so a total of 2,430 can only come
    // from this field.
    d.money = 2430;
    d.isHiScore = false;
    auto* ui = panel->AddComponent<ArenaResultsUI>();
    ui->hiScore = Object("HiScore", true);
    ui->scoreLabel = Label("Score");
    ui->checkpointScore = Label("CheckpointScore");
    ui->driftScore = Label("DriftScore");
    ui->checkpointMoney = Label("CheckpointMoney");
    ui->driftMoney = Label("DriftMoney");
    ui->totalMoney = Counter("TotalMoney");

    // The second pass reopens the same component with the counter still at 2430, which shows that
    // the arena panel counts again each time.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        Open();
        Frames(1);
        EXPECT_EQ(Text(ui->driftScore), "5,300HIT");
        EXPECT_EQ(Text(ui->checkpointScore), "12");
        EXPECT_EQ(Text(ui->checkpointMoney), "1,200");
        EXPECT_EQ(Text(ui->driftMoney), "530");
        EXPECT_EQ(Text(ui->scoreLabel), "5,300HIT") << "the drift mission's score";
        EXPECT_FALSE(ui->hiScore->activeSelf());
        Until(1.56);
        // Counting is false at 0 and also at the full 2430, so this holds for a fresh counter and
        // for one keeping the previous total.
        EXPECT_FALSE(Counting(ui->totalMoney, 2430)) << "not before 1 s + 0.6 s";
        Until(1.7);
        EXPECT_TRUE(Counting(ui->totalMoney, 2430)) << "counted at every showing";
        // The count from 1.6 s lasts 0.5 s, so 2.3 s leaves 0.2 s of margin after its end.
        Until(2.3);
        EXPECT_EQ(Text(ui->totalMoney), "2,430");
        EXPECT_FALSE(ui->hiScore->activeSelf()) << "not a record";
        Close();
    }
}

TEST_F(ResultsPanelTest, ArenaRecordShowsTheBadgeAndAnInactiveCounterIsLeftAlone) {
    GameData& d = *level->Data;
    d.missionType = MissionType::Drift;
    d.money = 900;
    d.isHiScore = true;
    // Only the badge and the counter are wired; the panel has to run with its other references
    // unset.
    auto* ui = panel->AddComponent<ArenaResultsUI>();
    ui->hiScore = Object("HiScore", true);
    ui->totalMoney = Counter("TotalMoney");
    ui->totalMoney->gameObject()->SetActive(false);
    Open();
    // The badge is due at 1 s + 0.5 s; 1.46 and 1.54 lie two frames either side of 1.5.
    Until(1.46);
    EXPECT_FALSE(ui->hiScore->activeSelf());
    Until(1.54);
    EXPECT_TRUE(ui->hiScore->activeSelf());
    // Well beyond the 2.1 s at which a count without a record is over, so a late write to the
    // label would be caught.
    Until(3);
    EXPECT_EQ(Text(ui->totalMoney), kUntouched);
}

// Per cup and record: which icon shows, when the badge shows and when the count starts.
TEST_F(ResultsPanelTest, TrainingCupsBadgeAndCountStart) {
    struct Row {
        CupType cup;
        // Kept apart from cup: the last row names Gold but has not won it, and no icon may show.
        bool wonCup, record;
        const char* icon;  // the one icon shown, "" for none
        // Without a record the count starts 0.4 s after the 1 s wait; a record puts it off by
        // another 1.5 s, from 1.4 to 2.9.
        double countStart;
    } rows[] = {
        {CupType::Silver, true, true, "Silver", 2.9},
        {CupType::Gold, true, false, "Gold", 1.4},
        {CupType::Bronz, true, false, "Bronze", 1.4},
        {CupType::Gold, false, false, "", 1.4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.icon);
        panel = GameObject::Create("Panel");
        panel->SetActive(false);
        GameData& d = *level->Data;
        // Clears what the previous row set, in place, so level->Data stays the same object.
        d = GameData{};
        d.missionType = MissionType::TimeTrial;
        d.gameTime = 83.25f;
        d.totalDrift = 1500;
        d.cupMoney = 700;
        d.driftMoney = 150;
        d.money = 850;
        d.cup = row.cup;
        d.wonCup = row.wonCup;
        d.isHiScore = row.record;
        auto* ui = panel->AddComponent<TrainingResultsUI>();
        ui->hiScore = Object("HiScore", true);
        ui->scoreLabel = Label("Score");
        ui->timeScore = Label("TimeScore");
        ui->driftScore = Label("DriftScore");
        ui->timeMoney = Label("TimeMoney");
        ui->driftMoney = Label("DriftMoney");
        ui->totalMoney = Counter("TotalMoney");
        // All three icons start active, so the panel must hide the ones that do not apply.
        ui->gold = Object("Gold", true);
        ui->silver = Object("Silver", true);
        ui->bronze = Object("Bronze", true);
        Open();
        Frames(1);
        // The expected text comes from the data's own formatter, so this checks which value is
        // shown, not how a time is written.
        EXPECT_EQ(Text(ui->timeScore), d.GameTime());
        EXPECT_EQ(Text(ui->scoreLabel), d.GameTime()) << "the time trial's score";
        EXPECT_EQ(Text(ui->driftScore), "1,500HIT");
        EXPECT_EQ(Text(ui->timeMoney), "700") << "the cup's money";
        EXPECT_EQ(Text(ui->driftMoney), "150");
        EXPECT_EQ(ui->gold->activeSelf(), std::string(row.icon) == "Gold");
        EXPECT_EQ(ui->silver->activeSelf(), std::string(row.icon) == "Silver");
        EXPECT_EQ(ui->bronze->activeSelf(), std::string(row.icon) == "Bronze");
        // Has to run before the counter checks below, whose first wait, 2.86 s for a record, is
        // already past the badge's time.
        if (row.record) {
            Until(1.46);
            EXPECT_FALSE(ui->hiScore->activeSelf());
            Until(1.54);
            EXPECT_TRUE(ui->hiScore->activeSelf()) << "1 s + 0.5 s";
        }
        Until(row.countStart - 0.04);
        EXPECT_FALSE(Counting(ui->totalMoney, 850));
        // The label held "-" at first, so "0" shows that the panel reset the counter before the
        // count began.
        EXPECT_EQ(Text(ui->totalMoney), "0");
        Until(row.countStart + 0.1);
        EXPECT_TRUE(Counting(ui->totalMoney, 850));
        Until(row.countStart + 0.7);
        EXPECT_EQ(Text(ui->totalMoney), "850");
        // Checked again at the end: without a record the badge must have stayed hidden through the
        // whole showing.
        EXPECT_EQ(ui->hiScore->activeSelf(), row.record);
        Object::Destroy(panel);
        Frames(1);
    }
}

// Shown again after the replay: the replay button follows the recording, and the money is
// set 0.4 s after the panel's 1 s wait without counting; an inactive counter is set at once.
TEST_F(ResultsPanelTest, TrainingShownAgainSetsTheMoneyWithoutCounting) {
    GameData& d = *level->Data;
    d.missionType = MissionType::TimeTrial;
    d.money = 1250;
    auto* ui = panel->AddComponent<TrainingResultsUI>();
    ui->replayButton = Object("Replay", false);
    ui->totalMoney = Counter("TotalMoney");
    level->replayExists = true;
    Open();
    Frames(1);
    EXPECT_TRUE(ui->replayButton->activeSelf());
    Until(2.2);
    // Stops here if the first count, due to end at 1.9 s, did not, because the checks below take
    // 1250 as the old value.
    ASSERT_EQ(Text(ui->totalMoney), "1,250");
    Close();

    level->replayExists = false;
    d.money = 1300;  // what the replay's game over left in the result
    Open();
    Frames(1);
    EXPECT_FALSE(ui->replayButton->activeSelf());
    // With the frame already run this makes 68 frames, 1.36 s, two short of the change at 1.4 s.
    for (int i = 0; i < 67; ++i) {  // to 1.36 s
        Frames(1);
        EXPECT_EQ(ui->totalMoney->score, 1250) << "no count when shown again (a count starts from 0)";
        EXPECT_EQ(Text(ui->totalMoney), "1,250") << "the old value until 1 s + 0.4 s";
    }
    Until(1.46);
    EXPECT_EQ(Text(ui->totalMoney), "1,300");
    Close();

    // A new component has not been shown before, so this is a first showing again, now with its
    // counter inactive and the money still 1300.
    panel = GameObject::Create("First");
    panel->SetActive(false);
    auto* first = panel->AddComponent<TrainingResultsUI>();
    first->totalMoney = Counter("TotalMoney");
    first->totalMoney->gameObject()->SetActive(false);
    Open();
    // Earlier than the 1.4 s at which an active counter would start. The arena panel, by contrast,
    // leaves an inactive counter's text alone.
    Until(1.1);
    EXPECT_EQ(Text(first->totalMoney), "1,300") << "an inactive counter shows the value instead";
}

TEST_F(ResultsPanelTest, CareerPanelPerCompletionAndItsCountOnce) {
    struct Row {
        bool completed;
        int rank;
        const char* rankText;
    } rows[] = {{false, 4, "4th"}, {true, 1, "1st"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rankText);
        panel = GameObject::Create("Panel");
        panel->SetActive(false);
        GameData& d = *level->Data;
        d = GameData{};
        d.missionType = MissionType::Classic;
        d.completed = row.completed;
        d.rank = row.rank;
        d.gameTime = 125.5f;
        d.totalDrift = 2200;
        d.money = 640;
        auto* ui = panel->AddComponent<CareerResultsDetailUI>();
        ui->time = Label("Time");
        ui->rank = Label("Rank");
        ui->hits = Label("Hits");
        ui->successScore = Label("SuccessScore");
        ui->failedScore = Label("FailedScore");
        ui->success = Object("Success", true);
        ui->failed = Object("Failed", true);
        ui->money = Counter("Money");
        Open();
        // No frame has run since Open, so these texts must be written while the panel is being
        // enabled.
        EXPECT_EQ(Text(ui->rank), row.rankText);
        // Both outcome labels get the rank whatever the result; only the success and failed
        // objects below depend on completed.
        EXPECT_EQ(Text(ui->successScore), row.rankText);
        EXPECT_EQ(Text(ui->failedScore), row.rankText);
        EXPECT_EQ(Text(ui->time), d.GameTime());
        EXPECT_EQ(Text(ui->hits), "2,200HIT");
        EXPECT_EQ(ui->success->activeSelf(), row.completed);
        EXPECT_EQ(ui->failed->activeSelf(), !row.completed);
        Until(0.96);
        EXPECT_EQ(Text(ui->money), "0");
        // Three frames into a count that runs from 1 s to 1.5 s.
        Until(1.06);
        EXPECT_TRUE(Counting(ui->money, 640)) << "counting up from 0 after 1 s";
        Until(1.7);
        EXPECT_EQ(Text(ui->money), "640");
        Close();

        d.money = 700;  // the result's money when shown again
        Open();
        // A repeat showing skips the 1 s wait: the old 640 stays for 18 frames and 700 is in place
        // by 0.46 s, around a change at 0.4 s.
        for (int i = 0; i < 18; ++i) {  // 0.36 s
            Frames(1);
            EXPECT_EQ(Text(ui->money), "640");
        }
        Until(0.46);
        EXPECT_EQ(Text(ui->money), "700") << "set, not counted, when shown again";
        Close();
        // The next row needs a new component, since one that has been shown no longer counts.
        Object::Destroy(panel);
        Frames(1);
    }
}
}  // namespace
