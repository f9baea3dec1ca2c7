// The measurement client's forms, built without sending them.
#include "services/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/services/AnalyticsFixture.h"

namespace {

// Builds the default form with AddDefaultFields and compares it, mostly as a whole list, so the
// order of the fields counts as much as their content. Nothing is sent: the fixture supplies the
// device values and Defaults() the expected head of the form. Building a form uses up the pending
// metrics and dimensions, so a second call of Form in the same test shows what the client still
// holds.
class AnalyticsClientTest : public AnalyticsFixture {
protected:
    Fields Form(AnalyticsClient& client) {
        HttpForm form;
        client.AddDefaultFields(form);
        return form.fields();
    }
};

TEST_F(AnalyticsClientTest, DefaultFieldsComeFromTheDeviceInTheirOrder) {
    AnalyticsClient client("UA-100-1", "Dunemark Zeph");
    const Fields fields = Form(client);
    EXPECT_EQ(fields, Defaults());
    EXPECT_EQ(Device::deviceUniqueIdentifier().size(), 32u);
    EXPECT_EQ(client.customerId(), Device::deviceUniqueIdentifier());
}

TEST_F(AnalyticsClientTest, WithoutAWindowSizeTheViewportIsTheScreen) {
    Device::SetWindowSize(0, 0);
    AnalyticsClient client("UA-100-1", "Dunemark Zeph");
    // Index 6 is the place of vp in Defaults(), after v, tid, an, av, cid and sr.
    EXPECT_EQ(Form(client)[6], (std::pair<std::string, std::string>{"vp", "1920x1080"}));
}

TEST_F(AnalyticsClientTest, PendingMetricsThenDimensionsFollowTheDefaultsByNumberAndAreCleared) {
    AnalyticsClient client("UA-100-1", "Dunemark Zeph");
    client.SetCustomDimension(4, "Hill Climb");
    client.SetCustomDimension(1, "Bronze League");
    client.SetCustomMetric(7, 2);
    client.SetCustomMetric(6, -1);
    client.SetCustomMetric(6, 5);  // replaces
    // Set in the order 4, 1, 7, 6, the values come out as cm6, cm7, cd1, cd4: metrics first, then
    // rising numbers within each kind.
    EXPECT_EQ(Form(client), With(Defaults(), {{"cm6", "5"}, {"cm7", "2"}, {"cd1", "Bronze League"}, {"cd4", "Hill Climb"}}));
    EXPECT_EQ(Form(client), Defaults()) << "sent with one hit only";
}

TEST_F(AnalyticsClientTest, ADimensionOfUpTo150CharactersIsKeptALongerOneIsRefused) {
    AnalyticsClient client("UA-100-1", "Dunemark Zeph");
    const std::string limit(150, 'x');
    client.SetCustomDimension(4, limit);
    EXPECT_EQ(Form(client), With(Defaults(), {{"cd4", limit}}));

    // Characters, not bytes: 150 two-byte letters still fit.
    std::string turkish;
    for (int i = 0; i < 150; ++i) turkish += "Ş";
    client.SetCustomDimension(4, turkish);
    EXPECT_EQ(Form(client), With(Defaults(), {{"cd4", turkish}}));

    // Gives the refused calls below a value they could wrongly overwrite or clear.
    client.SetCustomDimension(4, "earlier");
    // The second text is 151 characters in 301 bytes.
    for (const std::string& tooLong : {std::string(151, 'x'), turkish + "a"}) {
        try {
            client.SetCustomDimension(4, tooLong);
            ADD_FAILURE() << tooLong.size() << " bytes accepted";
        } catch (const std::length_error& e) {
            EXPECT_STREQ(e.what(), "dimension value too long, limit is 150 bytes");
        }
    }
    EXPECT_EQ(Form(client), With(Defaults(), {{"cd4", "earlier"}})) << "a refused text stores nothing";
}

TEST_F(AnalyticsClientTest, ADeviceWithoutAnIdGetsOneRandomIdForTheRun) {
    const std::string id = AnalyticsClient::CustomerId("");
    ASSERT_GT(id.size(), 4u);
    EXPECT_EQ(id.substr(0, 4), "rnd.");
    EXPECT_EQ(id.find_first_not_of("0123456789", 4), std::string::npos) << id;
    // A frame passes between the two calls, so the id must be kept, not drawn again.
    Engine::Get().Step();
    EXPECT_EQ(AnalyticsClient::CustomerId(""), id) << "the same for the rest of the run";
    EXPECT_EQ(AnalyticsClient::CustomerId("4f1c"), "4f1c");
}

TEST_F(AnalyticsClientTest, TheCollectionEndpointIsTheBaseAddressFollowedByCollect) {
    EXPECT_EQ(AnalyticsClient::m_collectURL(), server.baseUrl() + "/collect");
    // An empty base address has to give an empty result, not a bare "/collect".
    AnalyticsSettings::Set({"", "UA-100-1"});
    EXPECT_EQ(AnalyticsClient::m_collectURL(), "");
}

}  // namespace
