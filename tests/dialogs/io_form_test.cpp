#include "dialogs/controls/io_form.h"

#include <gtest/gtest.h>

#include "imagecore/library/settings.h"
#include "imageio/lumivex_io.h"
#include "platform/scoped.h"

namespace qm {
namespace {

struct EmptyForm : IOForm {
    explicit EmptyForm(TLumivexIO& io) : IOForm(io) { resize(40, 20); }
    void FormActivate() override {}
};

QImage LookOf(TIEDialogBackgroundStyle style) {
    const ScopedValue chosen(IEDialogBackgroundStyle, style);
    TLumivexIO io;
    return EmptyForm(io).grab().toImage();
}

TEST(IOForm, ShowsTheChosenBackground) {
    const QImage plain = LookOf(iedbPlain);
    EXPECT_EQ(plain.pixel(0, 0), plain.pixel(20, 2));

    const QImage striped = LookOf(iedbStriped);
    EXPECT_EQ(qGray(striped.pixel(39, 16)), 240);
    EXPECT_EQ(qGray(striped.pixel(39, 18)), 255);

    const QImage noise = LookOf(iedbNoise);
    EXPECT_EQ(qGray(noise.pixel(0, 0)), 160);
    EXPECT_EQ(qGray(noise.pixel(20, 0)), 208);
}

}  // namespace
}  // namespace qm
