// A load budget of 1000 bytes for the tests of what a load counts, and the refusal that a step of it meets.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "imagecore/library/load_budget.h"
#include "imagecore/library/settings.h"

namespace qm {

class SmallLoadBudget : public testing::Test {
protected:
    void SetUp() override { IEMaxLoadBytes = 1000; }
    void TearDown() override { IEMaxLoadBytes = kDefaultMaxLoadBytes; }

    // The message of the budget's refusal, or nothing where the step fits.
    static QString Refusal(const std::function<void()>& step) {
        try {
            step();
        } catch (const EPictureTooLarge& refusal) {
            return refusal.Message();
        }
        return {};
    }
};

}  // namespace qm
