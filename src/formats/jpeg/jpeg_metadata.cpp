#include "formats/jpeg/jpeg_metadata.h"

#include "formats/jpeg/jpeg_format.h"
#include "formats/tiff/exif_block.h"
#include "imagecore/encoding/xmp_block.h"
#include "imagecore/orientation/exif_orientation.h"
#include "metadata/iptc/photoshop_resources.h"
#include "platform/arithmetic.h"
#include "platform/text_encoding.h"

namespace qm {
namespace {

bool IsXmpBlock(ByteView payload) {
    return IEXMPPacketStart(payload).has_value();
}

void ReadIptc(TIOParamsVals& params) {
    for (const auto& [type, data] : params.JPEGMarkers) {
        if (type == kJpegApp13 && params.IPTCInfo.LoadFromBuffer(data)) break;
    }
    const int index = params.JPEGMarkers.IndexOfMarker(kJpegApp13);
    if (index >= 0) params.PhotoshopResources = OtherPhotoshopResources(params.JPEGMarkers.GetMarkerData(index));
}

bool ReadExif(TIOParamsVals& params) {
    const int index = params.JPEGMarkers.IndexOfMarker(kJpegApp1, IEIsExifBlock);
    return index >= 0 && IELoadExifFromBuffer(params.JPEGMarkers.GetMarkerData(index), params);
}

void ApplyExif(TIOParamsVals& params, TIEBitmap* bitmap) {
    constexpr int kUnitCentimeter = 3;
    const bool hasNoDensity = params.GetDpiX() == 1 && params.GetDpiY() == 1;
    const double toInches = params.ExifResolutionUnit == kUnitCentimeter ? 2.54 : 1;
    params.SetDpiX(hasNoDensity ? Trunc(params.ExifXResolution * toInches) : params.GetDpiX());
    params.SetDpiY(hasNoDensity ? Trunc(params.ExifYResolution * toInches) : params.GetDpiY());

    if (!params.JPEGAutoRotate) return;
    if (bitmap) IEApplyExifOrientation(*bitmap, params.ExifOrientation);
    params.SetExifOrientation(1);
}

void ReadXmp(TIOParamsVals& params) {
    const int index = params.JPEGMarkers.IndexOfMarker(kJpegApp1, IsXmpBlock);
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the marker was chosen for its packet.
    if (index >= 0) params.XMPPacket = DecodeText(*IEXMPPacketStart(params.JPEGMarkers.GetMarkerData(index)));
}

void UpdateResolution(TIOParamsVals& params) {
    const int index = params.JPEGMarkers.IndexOfMarker(kJpegApp13);
    if (index < 0) return;
    Bytes resources = ToBytes(params.JPEGMarkers.GetMarkerData(index));
    SetPhotoshopResolution(resources, params.GetDpiX(), params.GetDpiY());
    params.JPEGMarkers.ReplaceMarker(index, kJpegApp13, resources);
}

// The segment's other resources, a clipping path or the resolution, stay; a picture read from another format brings
// its own.
void UpdateIptc(TIOParamsVals& params) {
    TIEMarkerList& markers = params.JPEGMarkers;
    if (!params.IPTCInfo.Changed && markers.GetCount() > 0) return;
    const int index = markers.IndexOfMarker(kJpegApp13);
    const Bytes others = index >= 0 ? Bytes() : PhotoshopSegment(params.PhotoshopResources);
    const Bytes block = ReplacePhotoshopResource(index >= 0 ? markers.GetMarkerData(index) : ByteView(others),
                                                 kIptcResource, params.IPTCInfo.SaveRecords());
    if (block.empty()) {
        markers.DeleteFirstMarker(kJpegApp13);
    } else if (index >= 0) {
        markers.ReplaceMarker(index, kJpegApp13, block);
    } else {
        markers.AddMarker(kJpegApp13, block);
    }
}

void UpdateExif(TIOParamsVals& params) {
    if (!params.ExifPresent) return;
    params.JPEGMarkers.DeleteFirstMarker(kJpegApp1, IEIsExifBlock);
    params.JPEGMarkers.AddMarker(kJpegApp1, IESaveExifToBuffer(params, true));
}

void UpdateXmp(TIOParamsVals& params) {
    params.JPEGMarkers.DeleteFirstMarker(kJpegApp1, IsXmpBlock);
    if (params.XMPPacket.isEmpty()) return;
    params.JPEGMarkers.AddMarker(kJpegApp1, IEBuildXMPBlock(AsBytes(params.XMPPacket.toUtf8())));
}

}  // namespace

void jpeg::ReadMetadata(TIOParamsVals& params, TIEBitmap* bitmap) {
    ReadIptc(params);
    if (ReadExif(params)) ApplyExif(params, bitmap);
    ReadXmp(params);
}

void JpegUpdateMetadataMarkers(TIOParamsVals& params) {
    UpdateResolution(params);
    UpdateIptc(params);
    UpdateExif(params);
    UpdateXmp(params);
}

}  // namespace qm
