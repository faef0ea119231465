#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <set>

#include "app/editor/dialogs/about_form.h"
#include "components/picture/picture_label.h"

namespace qm {
namespace {

// A PNG's colour type, and the lengths of its palette and transparency chunks.
struct PngLayout {
    int ColorType = -1;
    int PaletteBytes = 0;
    int TransparencyBytes = 0;
};

PngLayout LayoutOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    PngLayout layout{.ColorType = png.at(25)};
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "PLTE") layout.PaletteBytes = length;
        if (type == "tRNS") layout.TransparencyBytes = length;
        at += length + 12;
    }
    return layout;
}

TEST(AboutForm, ShowsItsTwoPicturesAtTheirOwnSize) {
    const struct {
        QString Path;
        QSize Size;
        int ColorType, PaletteBytes, TransparencyBytes;
    } pictures[] = {{":/app/about/logo.png", {100, 100}, 6, 0, 0}, {":/app/about/title.png", {320, 25}, 3, 393, 131}};

    TAboutForm form;
    std::vector<const PictureLabel*> shown;
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (const auto* picture = dynamic_cast<const PictureLabel*>(child)) shown.push_back(picture);
    }
    ASSERT_EQ(shown.size(), 2);
    for (const auto& expected : pictures) {
        SCOPED_TRACE(expected.Path.toStdString());
        const PngLayout layout = LayoutOf(expected.Path);
        EXPECT_EQ(layout.ColorType, expected.ColorType);
        EXPECT_EQ(layout.PaletteBytes, expected.PaletteBytes);
        EXPECT_EQ(layout.TransparencyBytes, expected.TransparencyBytes);
        const auto label = std::ranges::find(shown, expected.Size, [](const PictureLabel* l) { return l->size(); });
        ASSERT_NE(label, shown.end());
        EXPECT_EQ((*label)->Picture.GetWidth(), expected.Size.width());
    }

    // Every colour of the title takes its alpha from the transparency chunk, so its edges are partly transparent.
    TPNGBitmap title;
    title.LoadFromFile(":/app/about/title.png");
    std::set<int> alphas;
    const QImage image = title.GetImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) alphas.insert(qAlpha(image.pixel(x, y)));
    }
    EXPECT_TRUE(alphas.contains(0));
    EXPECT_GT(alphas.size(), 20);
}

}  // namespace
}  // namespace qm
