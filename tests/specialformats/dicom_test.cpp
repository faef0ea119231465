// The tag list and the frame count; tests/interop/test_dicom.py has the pixels.
#include <gmock/gmock.h>

#include "imagecore/bitmap/bitmap.h"
#include "platform/io/memory_stream.h"
#include "specialformats/dicom/dicom_format.h"

namespace qm {
namespace {

using namespace std::string_view_literals;

// Two frames of 2 x 1 pixels with implicit VRs, without a preamble, behind three other bytes.
constexpr std::string_view kStream =
    "abc"
    "\x09\0\x01\x10\2\0\0\0\1\2"
    "\x28\0\x08\0\2\0\0\0"
    "2 "
    "\x28\0\x10\0\2\0\0\0\1\0"
    "\x28\0\x11\0\2\0\0\0\2\0"
    "\x28\0\x00\1\2\0\0\0\x08\0"
    "\x02\x60\x10\0\2\0\0\0\1\0"
    "\xE0\x7F\x10\0\4\0\0\0\1\2\3\4"sv;

TEST(Dicom, ListsTheElementsWithTheirDictionaryVRsAndCountsFrames) {
    TMemoryStream stream(ToBytes(AsBytes(kStream)));
    stream.SetPosition(3);
    EXPECT_FALSE(IsDicomStream(stream));
    EXPECT_EQ(DicomStreamImageCount(stream), 2);

    TIEBitmap bitmap;
    TIOParamsVals params;
    TIEProgressState progress;
    DicomReadImage(stream, bitmap, params, false, progress);
    ASSERT_FALSE(progress.Aborted());
    // Grey values are stretched from black to white.
    EXPECT_EQ(bitmap.GetBytePixel(0, 0), 0);
    EXPECT_EQ(bitmap.GetBytePixel(1, 0), 255);
    std::string vrs;
    for (const TIEDICOMTag& tag : params.DICOMTags) vrs.append(tag.VR.data(), 2);
    EXPECT_EQ(vrs, "xsISUSUSUSUS");
    EXPECT_EQ(params.DICOMTags.GetTag(0).Element, 0x1001);
    EXPECT_EQ(params.DICOMTags.GetTag(0).Data, Bytes({1, 2}));

    stream.Clear();
    EXPECT_EQ(DicomStreamImageCount(stream), 0);
}

}  // namespace
}  // namespace qm
