#include <gmock/gmock.h>

#include "metadata/iptc/iptc_info_list.h"
#include "metadata/iptc/photoshop_resources.h"
#include "metadata/jpeg/marker_list.h"

namespace qm {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

TEST(MarkerList, SortsIntoWritingOrder) {
    TIEMarkerList markers;
    markers.AddMarker(kJpegApp13, AsBytes("e"));
    markers.AddMarker(kJpegApp1, AsBytes("b"));
    markers.AddMarker(kJpegApp1, AsBytes("Exif\0\0a"sv));
    markers.AddMarker(kJpegApp2, AsBytes("ICC_PROFILE\0\2\2d"sv));
    markers.AddMarker(kJpegApp2, AsBytes("ICC_PROFILE\0\1\2c"sv));
    markers.AddMarker(kJpegApp13, AsBytes("f"));
    markers.SortMarkers();
    std::string order;
    for (const auto& marker : markers) order += static_cast<char>(marker.Data.back());
    EXPECT_EQ(order, "abcdef");
}

TEST(Iptc, WritesBothFormsWithOneVersionAndNoEmptyEntries) {
    TIEIPTCInfoList list;
    EXPECT_TRUE(list.SaveToBuffer(true).empty());
    list.AddRecord(2, 0, AsBytes("v"));
    list.AddRecord(2, 5, {});
    list.AddRecord(2, 120, AsBytes("hello"));
    EXPECT_EQ(AsChars(list.SaveToBuffer(false)), "\x1C\2\0\0\1v\x1C\2\x78\0\5hello"sv);
    EXPECT_EQ(AsChars(list.SaveToBuffer(true)),
              "Photoshop 3.0\0008BIM\4\4\0\0\0\0\0\x10\x1C\2\0\0\1v\x1C\2\x78\0\5hello"sv);

    TIEIPTCInfoList unversioned;
    unversioned.AddRecord(2, 120, AsBytes("hello"));
    EXPECT_EQ(AsChars(unversioned.SaveToBuffer(false)), "\x1C\2\0\0\2\0\2\x1C\2\x78\0\5hello\0"sv);
}

TEST(Iptc, ReadsBackEveryLength) {
    // At 7,200 bytes the resource's size field holds a byte that looks like a tag marker.
    for (const std::size_t length : {1, 7200, 40000}) {
        TIEIPTCInfoList list;
        list.AddRecord(2, 120, Bytes(length, 'x'));
        ASSERT_TRUE(list.LoadFromBuffer(list.SaveToBuffer(true))) << length;
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetDataSet(0), 0);  // the record version
        EXPECT_EQ(list.GetDataSet(1), 120);
        EXPECT_EQ(list.GetData(1).size(), length);
        EXPECT_FALSE(list.Changed);
    }
}

TEST(Iptc, KeepsTheEntriesBeforeOneThatOverruns) {
    TIEIPTCInfoList list;
    EXPECT_TRUE(list.LoadFromBuffer(AsBytes("??\x1C\x1C\2\5\0\2ok\x1C\2\6\0\x09short"sv)));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(AsChars(list.GetData(0)), "ok");
    EXPECT_FALSE(list.LoadFromBuffer(AsBytes("Photoshop 3.0\0008BIM\4\4\xFF"sv)));
}

TEST(PhotoshopResources, OnlyThoseWithoutAFieldOfTheirOwnAreKept) {
    const auto resolution = "8BIM\x03\xED\0\0\0\0\0\2ab"sv;
    const auto copyright = "8BIM\x04\x0A\0\0\0\0\0\1\1\0"sv;
    const auto layerState = "8BIM\x04\x00\0\0\0\0\0\2\0\1"sv;
    const auto url = "8BIM\x04\x0B\3url\0\0\0\3x.y"sv;  // a name, and no pad byte at the very end
    const auto cut = "8BIM\x04\x0B\0\0\0\0\0\x09short"sv;
    const std::string blocks = std::string(resolution) + std::string(copyright) + std::string(layerState);
    EXPECT_EQ(AsChars(OtherPhotoshopResources(AsBytes(blocks + std::string(url)))),
              std::string(copyright) + std::string(url) + '\0');
    EXPECT_EQ(AsChars(OtherPhotoshopResources(AsBytes("Photoshop 3.0\0"s + blocks + std::string(cut)))), copyright);
    EXPECT_EQ(AsChars(PhotoshopSegment(AsBytes(copyright))), "Photoshop 3.0\0"s + std::string(copyright));
    EXPECT_TRUE(PhotoshopSegment({}).empty());
}

TEST(PhotoshopResources, TheResolutionIsOverwrittenOnlyWhereItFits) {
    const auto head = "8BIM\x03\xED\2ab\0\0\0\0\x10"sv;
    Bytes segment = ToBytes(AsBytes(head));
    segment.resize(head.size() + 15);
    const Bytes before = segment;
    SetPhotoshopResolution(segment, 300, 72);
    EXPECT_EQ(segment, before);

    segment.push_back(0);
    SetPhotoshopResolution(segment, 300, 72);
    EXPECT_EQ(AsChars(segment).substr(head.size()), "\x01\x2C\0\0\0\1\0\1\0\x48\0\0\0\1\0\1"sv);
}

}  // namespace
}  // namespace qm
