// A thumbnail view on the screen, and picture files to fill it with.
#pragma once

#include <gmock/gmock.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/thumbnails/lumivex_mio.h"
#include "dialogs/thumbnails/lumivex_mview.h"

namespace qm {

inline TIEBitmap Plain(TColor color, QSize size = {40, 40}) {
    TIEBitmap bitmap(size.width(), size.height(), ie24RGB);
    bitmap.Fill(color);
    return bitmap;
}

inline QString WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    EXPECT_TRUE(file.open(QFile::WriteOnly));
    file.write(content);
    return path;
}

inline QString WritePicture(const QString& path, TColor color, QSize size = {40, 40}) {
    TIEBitmap bitmap = Plain(color, size);
    TLumivexIO(bitmap).SaveToFile(path);
    return path;
}

// One pixel: red for 30 ms, lime for 40 and blue for 50.
inline QString WriteAnimation(const QString& path) {
    QByteArray gif = "GIF89a" + QByteArray::fromHex("01000100 810000 ff0000 00ff00 0000ff 000000");
    for (const char* delayAndCodes : {"03 4401", "04 4c01", "05 5401"}) {
        const QByteArray parts = QByteArray::fromHex(delayAndCodes);
        gif += QByteArray::fromHex("21f90400") + parts[0] + QByteArray::fromHex("000000 2c0000000001000100 00 0202");
        gif += parts.mid(1) + '\0';
    }
    return WriteFile(path, gif + ';');
}

class ThumbnailTest : public testing::Test {
protected:
    static constexpr int kPatience = 30'000;

    ThumbnailTest() { view.SetBorderStyle(bsNone); }

    void Show(QSize size) {
        view.resize(size);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kPatience));
    }

    void AddPicture(TIEBitmap bitmap) {
        view.InsertImage(view.ImageCount());
        view.SetIEBitmap(view.ImageCount() - 1, &bitmap);
    }

    void AddPictures(int count) {
        for (int number = 0; number < count; ++number) AddPicture(Plain(number));
    }

    void AddFile(const QString& fileName) {
        view.InsertImage(view.ImageCount());
        view.SetImageFileName(view.ImageCount() - 1, fileName);
    }

    TColor ColorOf(int index) {
        const TColor color = ToColor(view.GetBitmapOfImage(index)->GetPixelRGB(0, 0));
        view.ReleaseBitmap(index, false);
        return color;
    }

    TColor Shown(int x, int y) { return ToColor(view.viewport()->grab().toImage().pixelColor(x, y)); }

    QTemporaryDir folder;
    TLumivexMView view;
};

}  // namespace qm
