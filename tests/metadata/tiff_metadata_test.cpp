// The tag editor, maker notes and the EXIF setters, where no outside tool reaches.
#include <gmock/gmock.h>

#include "metadata/exif/exif_fields.h"
#include "metadata/tiff/directory_writer.h"
#include "metadata/tiff/tag_editor.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

using namespace tiff;
using testing::ElementsAre;
using testing::IsEmpty;

// One directory at offset 8, whose entries are tag, type, count and value field.
Bytes RawDirectory(ByteOrder order, const std::vector<std::array<std::uint32_t, 4>>& entries) {
    ByteWriter out(order);
    out.Text(order == ByteOrder::Little ? "II" : "MM");
    out.U16(kVersion);
    out.U32(kHeaderSize);
    out.U16(entries.size());
    for (const auto& [tag, type, count, value] : entries) {
        out.U16(tag);
        out.U16(type);
        out.U32(count);
        out.U32(value);
    }
    out.U32(0);
    return out.Take();
}

TIETIFFHandler Loaded(Bytes file) {
    TMemoryStream stream(std::move(file));
    return TIETIFFHandler::CreateFromStream(stream);
}

TEST(TagEditor, SetsValuesOfEveryKindAndCopiesOnlyWithinAByteOrder) {
    TIETIFFHandler big = Loaded(RawDirectory(ByteOrder::Big, {{900, 4, 1, 5}}));
    TIETIFFHandler::SetTag(big.GetPage(0), 282, 72.0, TiffType::Rational);
    TIETIFFHandler::SetTag(big.GetPage(0), 270, QString("abc"), TiffType::Ascii);
    TIETIFFHandler::SetTag(big.GetPage(0), 900, -2.0, TiffType::SByte);
    TMemoryStream stream;
    big.WriteStream(stream);
    EXPECT_THAT(ByteView(stream.Data()).last(8), ElementsAre(0, 0x0A, 0xFC, 0x80, 0, 0, 0x27, 0x10));

    TIETIFFHandler again = Loaded(stream.Data());
    EXPECT_EQ(again.FindTag(0, 900), 2);
    EXPECT_EQ(TIETIFFHandler::GetTagInteger(again.GetPage(0), 900), -2);
    EXPECT_EQ(again.GetPage(0).Entries[0].Count(), 4u);

    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        TIETIFFHandler target = Loaded(RawDirectory(order, {{900, 4, 1, 5}}));
        target.CopyTag(again, 0, again.FindTag(0, 282), 0);
        target.DeleteTag(0, 0);
        EXPECT_EQ(target.FindTag(0, 282), order == ByteOrder::Big ? 0 : -1);
    }
}

TEST(TagEditor, DropsWhatPointsBackOrOutside) {
    TIETIFFHandler file = Loaded(RawDirectory(
        ByteOrder::Little, {{256, 4, 1, 5}, {270, 2, 0xFFFFFFFF, 8}, {271, 2, 9, 5000}, {kExifIfd, 4, 1, 8}}));
    EXPECT_EQ(file.GetPage(0).Entries.size(), 1u);
}

TEST(TagEditor, RefusesEntriesThatWouldLoadTheFileOverAndOver) {
    const std::vector<std::array<std::uint32_t, 4>> entries(20000, {900, 1, 200000, 0});
    EXPECT_EQ(Loaded(RawDirectory(ByteOrder::Little, entries)).GetPageCount(), 0);
}

TEST(MakerNote, KeepsStrayEntriesEmptyAndRefusesWhatIsTooLarge) {
    const auto noteOf = [](const std::vector<std::array<std::uint32_t, 4>>& entries, std::size_t padding = 0) {
        TMemoryStream stream(RawDirectory(ByteOrder::Big, entries));
        stream.SetSize(stream.GetSize() + padding);
        stream.SetPosition(kHeaderSize);
        TIETagsHandler note;
        note.ReadFromStream(stream, stream.GetSize() - kHeaderSize, false);
        return note;
    };
    TMemoryStream written;
    EXPECT_EQ(noteOf({{1, 3, 2, 0x00010002}, {2, 12, 1, 4}}).WriteToStream(written), 30u);
    EXPECT_THAT(ByteView(written.Data()).subspan(10, 16), ElementsAre(1, 0, 2, 0, 2, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0));

    EXPECT_TRUE(noteOf({300, {1, 3, 1, 0}}).IsEmpty());
    EXPECT_EQ(noteOf({{1, 1, 65000, 26}}, 65000).WriteToStream(written), 0u);
}

TEST(ExifSetters, DecideWhichOptionalTagsAreWritten) {
    TIOParamsVals params;
    params.SetExifFNumber(2.8);
    params.SetExifFNumber(2.8);
    params.SetExifBrightnessValue(-1);
    params.SetExifPixelXDimension(0);
    params.ExifFlash = 1;
    EXPECT_THAT(params.ExifTags, ElementsAre(33437, 37379));
    params.SetExifFNumber(-1);

    params.ExifPresent = true;
    TTiffDirectory main;
    TiffAddPrimaryTags(main, params);
    const TTiffDirectory& exif = main.Find(kExifIfd)->Directories.at(0);
    EXPECT_EQ(exif.Find(37379)->Type, TiffType::SRational);
    EXPECT_FALSE(exif.Find(33437));
    EXPECT_FALSE(exif.Find(37385));

    TIOParamsVals copy;
    IECopyExifFields(params, copy);
    EXPECT_THAT(copy.ExifTags, ElementsAre(37379, 37385));
    copy.ClearExif();
    EXPECT_THAT(copy.ExifTags, IsEmpty());
}

}  // namespace
}  // namespace qm
