#include <gmock/gmock.h>

#include "app/editor/dialogs/about_form.h"
#include "components/picture/picture_label.h"

namespace qm {
namespace {

// The form as the user sees it: each picture at its own size, its opaque pixels as they are, its transparent ones
// showing the panel behind it, and those in between, the title's soft edges, a blend of the two.
TEST(AboutForm, ShowsItsTwoPicturesAtTheirOwnSizeOverThePanel) {
    TAboutForm form;
    form.ensurePolished();
    form.adjustSize();
    const QImage seen = form.grab().toImage();
    std::vector<const PictureLabel*> shown;
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (const auto* picture = dynamic_cast<const PictureLabel*>(child)) shown.push_back(picture);
    }
    ASSERT_EQ(shown.size(), 2);

    std::vector<QSize> sizes;
    int blended = 0;
    for (const PictureLabel* label : shown) {
        const QImage picture = label->Picture.GetImage().convertToFormat(QImage::Format_ARGB32);
        sizes.push_back(label->size());
        EXPECT_EQ(label->size(), picture.size());
        QImage panel(label->parentWidget()->size(), QImage::Format_RGB32);
        label->parentWidget()->render(&panel, {}, {}, QWidget::DrawWindowBackground);

        const QPoint corner = label->mapTo(&form, QPoint());
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb ink = picture.pixel(x, y);
                const QRgb ground = panel.pixel(label->pos() + QPoint(x, y));
                const QRgb pixel = seen.pixel(corner + QPoint(x, y));
                const auto between = [](int value, int a, int b) {
                    return value >= std::min(a, b) - 1 && value <= std::max(a, b) + 1;
                };
                const bool ok = qAlpha(ink) == 0
                                    ? qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == (ground | 0xFF000000)
                                : qAlpha(ink) == 255 ? (pixel | 0xFF000000) == (ink | 0xFF000000)
                                                     : between(qRed(pixel), qRed(ink), qRed(ground)) &&
                                                           between(qGreen(pixel), qGreen(ink), qGreen(ground)) &&
                                                           between(qBlue(pixel), qBlue(ink), qBlue(ground));
                wrong += ok ? 0 : 1;
                blended += qAlpha(ink) > 0 && qAlpha(ink) < 255 && (pixel | 0xFF000000) != (ground | 0xFF000000);
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << picture.width() << " x " << picture.height() << " pixels";
    }
    EXPECT_THAT(sizes, testing::UnorderedElementsAre(QSize(100, 100), QSize(320, 25)));
    EXPECT_GT(blended, 100) << "the title's edges are partly transparent";
}

}  // namespace
}  // namespace qm
