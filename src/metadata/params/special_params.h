// The camera RAW, PSD, DICOM and AVI members of the parameter set.
#pragma once

#include <QString>

#include "metadata/dicom/dicom_tags.h"

namespace qm {

struct CameraRawParams {
    bool RAWHalfSize = false;
    double RAWGamma = 0.6;
    double RAWBright = 1.0;
    double RAWRedMultiplier = 1.0;
    double RAWBlueMultiplier = 1.0;
    bool RAWQuickInterpolate = true;  // bilinear interpolation only
    bool RAWUseAutoWB = false;
    bool RAWUseCameraWB = false;
    bool RAWFourColorRGB = false;
    QString RAWCamera;  // make and model, as the reader found them
    bool RAWGetExifThumbnail = false;
    bool RAWAutoAdjustColors = false;  // match the histogram to that of the embedded thumbnail
};

struct PsdParams {
    bool PSDLoadLayers = false;    // into the attached view
    bool PSDReplaceLayers = true;  // rather than add to the view's
};

struct DicomParams {
    TIEDICOMTags DICOMTags;
};

struct AviParams {
    int AVIFrameCount = 0;
    int AVIFrameDelayTime = 0;  // in milliseconds
};

}  // namespace qm
