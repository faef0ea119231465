#include "dialogs/icons/file_icon.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include "imagecore/bitmap/bitmap.h"

namespace qm {
namespace {

TEST(FileIcon, EveryFileHasOneEvenWithoutAnIconTheme) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    TIEBitmap bitmap(3, 2, ie24RGB);
    GetFileIconBitmap(file.fileName() + ".missing", bitmap);
    EXPECT_EQ(bitmap.GetSize(), QSize(3, 2));
    GetFileIconBitmap(file.fileName(), bitmap);
    EXPECT_EQ(bitmap.GetSize(), QSize(32, 32));
    EXPECT_TRUE(bitmap.HasAlphaChannel());
    EXPECT_FALSE(bitmap.IsAllZero());
}

}  // namespace
}  // namespace qm
