#include <gtest/gtest.h>

#include <thread>

#include "imagecore/library/load_budget.h"
#include "imagecore/library/settings.h"
#include "support/small_load_budget.h"

namespace qm {
namespace {

using LoadBudgets = SmallLoadBudget;

TEST_F(LoadBudgets, CountEveryShareOfALoadTogetherAndGiveThemBackAsTheyEnd) {
    const LoadScope load;
    LoadBudget& budget = LoadBudget::Current();
    budget.Hold(LoadPart::Picture, 400, "The picture of 10 x 10 pixels");
    {
        const LoadBudget::Share rows = budget.Take(LoadPart::Decoding, 300);
        EXPECT_EQ(budget.HeldBytes(), 700);
        EXPECT_EQ(Refusal([&] { (void)budget.Take(LoadPart::Components, 301, "The codec's planes"); }),
                  "The codec's planes takes 1 MB to load, more than the budget of 1000 bytes (IEMaxLoadBytes)");
        EXPECT_EQ(budget.HeldBytes(), 700) << "a refused share takes nothing";
        const LoadBudget::Share codec = budget.Take(LoadPart::Components, 300);
        EXPECT_FALSE(budget.Fits(1));
    }
    EXPECT_EQ(budget.HeldBytes(), 400);
    EXPECT_EQ(budget.HeldBytes(LoadPart::Decoding), 0);

    // A new picture takes the place of the last; blocks that the load hands over add up.
    budget.Hold(LoadPart::Picture, 900);
    EXPECT_EQ(budget.HeldBytes(), 900);
    budget.Keep(LoadPart::Metadata, 50);
    budget.Keep(LoadPart::Metadata, 50);
    EXPECT_EQ(budget.HeldBytes(LoadPart::Metadata), 100);
    EXPECT_EQ(Refusal([&] { budget.Keep(LoadPart::Metadata, 1); }),
              "The metadata takes 1 MB to load, more than the budget of 1000 bytes (IEMaxLoadBytes)");
    EXPECT_EQ(Refusal([&] { budget.Hold(LoadPart::Alpha, 1); }).left(28), "The picture's alpha channel ");
}

TEST_F(LoadBudgets, EndWithTheirLoadAndJoinTheLoadAroundThem) {
    {
        const LoadScope load;
        LoadBudget::Current().Hold(LoadPart::Picture, 600);
        {
            const LoadScope inner;  // a picture inside a project, or a PNG inside an icon
            EXPECT_EQ(LoadBudget::Current().HeldBytes(), 600);
            EXPECT_FALSE(LoadBudget::Current().Fits(401));
        }
        EXPECT_EQ(LoadBudget::Current().HeldBytes(), 600);
    }
    // Outside a load nothing stays held, though each share is still checked while it lasts.
    LoadBudget& idle = LoadBudget::Current();
    idle.Hold(LoadPart::Picture, 1000);
    idle.Keep(LoadPart::Metadata, 1000);
    EXPECT_EQ(idle.HeldBytes(), 0);
    EXPECT_FALSE(Refusal([&] { idle.Hold(LoadPart::Picture, 1001); }).isEmpty());
    {
        const LoadBudget::Share share = idle.Take(LoadPart::Decoding, 700);
        EXPECT_FALSE(idle.Fits(301));
    }
    EXPECT_TRUE(idle.Fits(1000));
}

TEST_F(LoadBudgets, AreOnePerThread) {
    const LoadScope load;
    LoadBudget::Current().Hold(LoadPart::Picture, 1000);
    bool fitsElsewhere = false;
    std::thread([&] {
        const LoadScope other;
        fitsElsewhere = LoadBudget::Current().Fits(1000);
    }).join();
    EXPECT_TRUE(fitsElsewhere);
    EXPECT_FALSE(LoadBudget::Current().Fits(1));
}

TEST_F(LoadBudgets, GiveALoadOneDeadline) {
    EXPECT_TRUE(LoadBudget::Current().Deadline().isForever());
    const LoadScope load;
    const auto left = std::chrono::milliseconds(LoadBudget::Current().Deadline().remainingTime());
    EXPECT_GT(left, LoadBudget::kLongestLoad - std::chrono::seconds(1));
    EXPECT_LE(left, LoadBudget::kLongestLoad);
    EXPECT_NO_THROW(LoadBudget::Current().RequireTime("The drawing"));
}

}  // namespace
}  // namespace qm
