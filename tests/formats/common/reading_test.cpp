#include "formats/common/reading.h"

#include <gtest/gtest.h>

#include "imagecore/library/settings.h"
#include "support/small_load_budget.h"

namespace qm {
namespace {

using PictureShares = SmallLoadBudget;

TEST_F(PictureShares, AreCountedOnceWhenAReaderReservesThePictureBeforeItsDecoder) {
    const LoadScope load;
    LoadBudget& budget = LoadBudget::Current();
    ReservePicture({10, 10}, ie24RGB, true);
    EXPECT_EQ(budget.HeldBytes(LoadPart::Picture), 300);
    EXPECT_EQ(budget.HeldBytes(LoadPart::Alpha), 100);
    {
        const LoadBudget::Share rows = budget.Take(LoadPart::Decoding, 500);
        EXPECT_EQ(Refusal([&] { (void)budget.Take(LoadPart::Components, 101, "The codec's planes"); }),
                  "The codec's planes takes 1 MB to load, more than the budget of 1000 bytes (IEMaxLoadBytes)");
        // The picture and its alpha channel are those reserved: they take nothing more beside the rows.
        TIEBitmap bitmap;
        AllocateImage(bitmap, {10, 10}, ie24RGB);
        BeginAlphaChannel(bitmap);
        EXPECT_EQ(budget.HeldBytes(), 900);
    }
    EXPECT_EQ(budget.HeldBytes(), 400);

    // A picture made in fewer bytes than reserved stays counted at the reservation, for the conversion that follows.
    ReservePicture({10, 10}, ie24RGB, false);
    TIEBitmap grey = NewPicture({10, 10}, ie8g);
    EXPECT_EQ(budget.HeldBytes(), 300);
    // Once made, the next picture takes the place of the last, without the alpha channel that it had.
    BeginAlphaChannel(grey);
    TIEBitmap next = NewPicture({20, 10}, ie8g);
    EXPECT_EQ(budget.HeldBytes(), 200);
    ReservePicture({20, 10}, ie8g, false);
    EXPECT_EQ(Refusal([] {
                  (void)NewPicture({20, 20}, ie24RGB);
              }),
              "The picture of 20 x 20 pixels takes 1 MB to load, more than the budget of 1000 bytes (IEMaxLoadBytes)");
    EXPECT_EQ(Refusal([] {
                  ReservePicture({20, 30}, ie8g, true, "The screen of 20 x 30 pixels");
              }),
              "The screen of 20 x 30 pixels takes 1 MB to load, more than the budget of 1000 bytes (IEMaxLoadBytes)");
}

}  // namespace
}  // namespace qm
