#include <gtest/gtest.h>

#include <QDir>
#include <QResource>

#include "app/editor/window/icon_drawing.h"
#include "app/editor/window/icons.h"

namespace qm {
namespace {

QImage Built(const QString& name, QSize size) {
    return DecodeDrawnIcon(QResource(DrawnIconPath(name, size)).uncompressedData());
}

QImage Shown(const QString& name, int side) {
    return IconNamed(name)
        .pixmap(QSize(side, side), 1.0)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(Icons, TheBuildDrewEachAsTheProgramDrawsIt) {
    const QStringList drawings = QDir(":/app/icons").entryList({"*.svg"});
    ASSERT_GT(drawings.size(), 50);
    for (const QString& file : drawings) {
        const QString name = QFileInfo(file).completeBaseName();
        QSvgRenderer drawing(":/app/icons/" + file);
        for (const int side : {12, 24, 48, 128}) {
            SCOPED_TRACE(QString("%1 in %2").arg(name).arg(side).toStdString());
            const QImage built = Built(name, {side, side});
            ASSERT_FALSE(built.isNull());
            EXPECT_EQ(built, DrawIcon(drawing, {side, side}));
            EXPECT_EQ(Shown(name, side), built);
        }
        // A size that the build left out is drawn when it is asked for.
        EXPECT_TRUE(Built(name, {20, 20}).isNull());
        EXPECT_EQ(Shown(name, 20), DrawIcon(drawing, {20, 20}));
    }
}

TEST(Icons, OnlyAWholeEncodingIsAPicture) {
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(10, 20, 30, 40));
    const QByteArray whole = EncodeDrawnIcon(picture);
    EXPECT_EQ(DecodeDrawnIcon(whole), picture);

    const QByteArray zeroWidth = QByteArray(4, '\0') + whole.mid(4);
    for (const QByteArray& broken : {QByteArray(), whole.left(7), whole.chopped(1), whole + 'x', zeroWidth}) {
        EXPECT_TRUE(DecodeDrawnIcon(broken).isNull()) << broken.size();
    }
}

}  // namespace
}  // namespace qm
