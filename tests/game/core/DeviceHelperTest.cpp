/*
 * Checks how the device helper sorts model names into Apple and Android and when it calls a screen
 * tall. The model and screen size are given to the engine at construction, so each case builds its
 * own engine, loads the helper after it and unloads it before the engine goes.
 */
#include "game/core/DeviceHelper.h"

#include "game/core/SystemTestEngine.h"

#include <gtest/gtest.h>

#include <string>

using game::DeviceHelper;

TEST(DeviceHelperTest, BothFlagsAreFalseUntilInit)
{
    systemtest::TestEngine engine(640, 1136, "iPhone");
    DeviceHelper::Load();
    EXPECT_FALSE(DeviceHelper::Get().isApple);
    EXPECT_FALSE(DeviceHelper::Get().isAndroid);
    EXPECT_FALSE(DeviceHelper::Get().IsInitialized());
    DeviceHelper::Unload();
}

TEST(DeviceHelperTest, ModelNamesBeginningWithIPAreApple)
{
    // The match is on the prefix "iP", with case, at the start of the name only. Whatever fails it
    // counts as Android, even "Desktop" and the empty name.
    const std::pair<const char*, bool> cases[] = {
        {"iPad", true},     {"iPhone", true}, {"iPod touch", true}, {"iP", true}, {"Kindle Fire", false},
        {"Desktop", false}, {"ipad", false},  {"IPhone", false},    {"", false},  {"Nexus iPad", false},
    };
    for (const auto& [model, apple] : cases)
    {
        systemtest::TestEngine engine(640, 1136, model);
        DeviceHelper::Load();
        auto& device = DeviceHelper::Get();
        device.Init();
        EXPECT_EQ(device.isApple, apple) << model;
        EXPECT_EQ(device.isAndroid, !apple) << model;
        // A second Init starts from both flags false again, so exactly one stays set.
        device.Init();
        EXPECT_NE(device.isApple, device.isAndroid) << model;
        DeviceHelper::Unload();
    }
}

TEST(DeviceHelperTest, TallMeansContentHigherThan1300)
{
    struct Case
    {
        int w, h, contentHeight;
        bool tall;
    };
    // The heights fit a content width of 800, rounded up, with a minimum of 1200: 480 x 800 gives
    // 800 * 800 / 480 = 1333.3, so 1334, while 768 x 1024 gives 1066.7 and is raised to 1200.
    // Exactly 1300 is not tall.
    const Case cases[] = {
        {640, 960, 1200, false},  {768, 1024, 1200, false},  {800, 1280, 1280, false},
        {800, 1300, 1300, false}, {480, 800, 1334, true},    {1080, 1920, 1423, true},
        {640, 1136, 1420, true},  {1536, 2048, 1200, false},
    };
    for (const auto& c : cases)
    {
        systemtest::TestEngine engine(c.w, c.h);
        DeviceHelper::Load();
        EXPECT_EQ(engine->Content().height, c.contentHeight) << c.w << "x" << c.h;
        EXPECT_EQ(DeviceHelper::Get().IsTall(), c.tall) << c.w << "x" << c.h;
        DeviceHelper::Unload();
    }
}
