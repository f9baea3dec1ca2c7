#include <gtest/gtest.h>

#include "app/RallyOptions.h"

TEST(RallyOptions, ParsesAndValidates) {
    RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--frames", "10", "--fixed-dt", "0.02",
                                          "--seed", "7", "--scene", "ForestCircuit", "--drive", "--vehicle", "x"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.renderer, "null");
    EXPECT_EQ(o.frames, 10);
    EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.drive);

    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "1x"},
        {"--renderer", "vulkan"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "2"},
        {"--server", "ftp://x"},
        {"--screenshot-every", "5"},
        {"--renderer", "null", "--screenshot", "a.png"},
        {"--flythrough"},
        {"--drive"},
        {"--vehicle", "x"},
        {"--scene", "--headless"},
    };
    for (const auto& args : bad) EXPECT_THROW(RallyOptions::Parse(args), UsageError) << args[0];
}
