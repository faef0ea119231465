#include <gmock/gmock.h>

#include "dialogs/file/file_description.h"
#include "dialogs/file/file_filter.h"
#include "imageio/registry/format_registry.h"

namespace qm {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST(FileFilter, OffersWhatCanBeReadOrWritten) {
    BuildFilter(FileAccess::Open, msEnglish);
    const auto read = [](auto&&...) {};
    RegisterFileFormat({.FileType = 900, .FullName = "Ours", .Extensions = "ONE;Two", .ReadFunction = read});
    RegisterFileFormat({.FileType = 901, .FullName = "Nameless", .ReadFunction = read});
    const QString open = BuildFilter(FileAccess::Open, msEnglish);
    const QString save = BuildFilter(FileAccess::Save, msEnglish);
    UnregisterFileFormat(900);
    UnregisterFileFormat(901);

    EXPECT_TRUE(open.startsWith("Common Graphic Files (*."));
    EXPECT_THAT(FilterPattern(open, 1).toStdString(), AllOf(HasSubstr("*.gif;*.jpg;"), Not(HasSubstr("*.one"))));
    EXPECT_THAT(open.toStdString(), HasSubstr(";*.avi;*.mpg;*.wmv|All Files (*.*)|*.*|"));
    EXPECT_TRUE(
        open.endsWith("|Ours (*.one;*.two)|*.one;*.two|Video for Windows (*.avi)|*.avi"
                      "|Mpeg (*.mpeg;*.mpg)|*.mpeg;*.mpg|Windows Media Video (*.wmv)|*.wmv"));
    EXPECT_THAT(save.toStdString(),
                AllOf(Not(HasSubstr("Ours")), Not(HasSubstr("Files")), testing::EndsWith("|*.avi")));
}

TEST(FileFilter, FindsEntriesByExtensionAndNumber) {
    const QString filter = "JPEG|*.jpg;*.jpeg|PNG|*.png|All|*.*";
    EXPECT_EQ(FindFilterIndex(filter, "photo.PNG"), 2);
    for (const char* other : {"photo.xyz", "photo", ".png"}) EXPECT_EQ(FindFilterIndex(filter, other), 1);
    EXPECT_EQ(FirstPatternExtension(FilterPattern(filter, 1)), ".jpg");
    for (const int index : {0, 3, 4}) EXPECT_EQ(FirstPatternExtension(FilterPattern(filter, index)), "");
}

TEST(FileDescription, CountsColoursAndMemory) {
    struct Case {
        int Samples;
        int Bits;
        QSize Size;
        const char* Colors;
        const char* Memory;
    };
    for (const Case& file : {Case{1, 1, {100, 10}, "2 Colors (1 bit)", "160 byte"},
                             {3, 8, {1000, 1000}, "16777216 Colors (24 bit)", "2929 KB"},
                             {4, 8, {1, 256}, "16777216 Colors (32 bit)", "1 KB"},
                             {1, 32, {1, 1}, "2^32 Colors (32 bit)", "4 byte"},
                             {3, 16, {1, 1}, "2^48 Colors (48 bit)", "4 byte"},
                             {4, 16, {40000, 40000}, "2^64 Colors (64 bit)", "4687500 KB"}}) {
        TIOParamsVals params;
        params.SamplesPerPixel = file.Samples;
        params.BitsPerSample = file.Bits;
        params.SetImageSize(file.Size);
        const FileDescription description = DescribeFile(params, 1023, 1, {msEnglish});
        EXPECT_EQ(description.Colors.toStdString(), file.Colors);
        EXPECT_EQ(description.Sizes.toStdString(), std::string("File: 1023 byte   Mem: ") + file.Memory);
    }
}

}  // namespace
}  // namespace qm
