// The EXIF and GPS members of the parameter set. A field that holds its initial value stands for an absent tag.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace qm {

struct ExifParams {
    bool ExifPresent = false;   // an EXIF block was read, and a JPEG save writes one
    std::vector<int> ExifTags;  // the numbers of the optional tags that hold a value

    // The main directory.
    QString ExifImageDescription;
    QString ExifMake;
    QString ExifModel;
    int ExifOrientation = 0;
    double ExifXResolution = 0;
    double ExifYResolution = 0;
    int ExifResolutionUnit = 0;
    QString ExifSoftware;
    QString ExifArtist;
    QString ExifDateTime;
    std::array<double, 2> ExifWhitePoint{-1, -1};
    std::array<double, 6> ExifPrimaryChromaticities{-1, -1, -1, -1, -1, -1};
    std::array<double, 3> ExifYCbCrCoefficients{-1, -1, -1};
    int ExifYCbCrPositioning = -1;
    std::array<double, 6> ExifReferenceBlackWhite{-1, -1, -1, -1, -1, -1};
    QString ExifCopyright;
    int ExifXPRating = -1;
    QString ExifXPTitle;
    QString ExifXPComment;
    QString ExifXPAuthor;
    QString ExifXPKeywords;
    QString ExifXPSubject;

    // The EXIF directory.
    double ExifExposureTime = -1;
    double ExifFNumber = -1;
    int ExifExposureProgram = -1;
    std::array<int, 2> ExifISOSpeedRatings{0, 0};
    QString ExifVersion;
    QString ExifDateTimeOriginal;
    QString ExifDateTimeDigitized;
    double ExifCompressedBitsPerPixel = 0;
    double ExifShutterSpeedValue = -1;
    double ExifApertureValue = -1;
    double ExifBrightnessValue = -1000;
    double ExifExposureBiasValue = -1000;
    double ExifMaxApertureValue = -1000;
    double ExifSubjectDistance = -1;
    int ExifMeteringMode = -1;
    int ExifLightSource = -1;
    int ExifFlash = -1;
    double ExifFocalLength = -1;
    QString ExifSubsecTime;
    QString ExifSubsecTimeOriginal;
    QString ExifSubsecTimeDigitized;
    QString ExifFlashPixVersion;
    int ExifColorSpace = -1;
    int ExifPixelXDimension = 0;
    int ExifPixelYDimension = 0;
    QString ExifRelatedSoundFile;
    double ExifFocalPlaneXResolution = -1;
    double ExifFocalPlaneYResolution = -1;
    int ExifFocalPlaneResolutionUnit = -1;
    double ExifExposureIndex = -1;
    int ExifSensingMethod = -1;
    int ExifFileSource = -1;
    int ExifSceneType = -1;
    QString ExifUserComment;
    QString ExifUserCommentCode;
    int ExifExposureMode = -1;
    int ExifWhiteBalance = -1;
    double ExifDigitalZoomRatio = -1;
    int ExifFocalLengthIn35mmFilm = -1;
    int ExifSceneCaptureType = -1;
    int ExifGainControl = -1;
    int ExifContrast = -1;
    int ExifSaturation = -1;
    int ExifSharpness = -1;
    int ExifSubjectDistanceRange = -1;
    QString ExifImageUniqueID;
};

struct GpsParams {
    QString GPSVersionID;
    QString GPSLatitudeRef;
    double GPSLatitudeDegrees = 0;
    double GPSLatitudeMinutes = 0;
    double GPSLatitudeSeconds = 0;
    QString GPSLongitudeRef;
    double GPSLongitudeDegrees = 0;
    double GPSLongitudeMinutes = 0;
    double GPSLongitudeSeconds = 0;
    QString GPSAltitudeRef;
    double GPSAltitude = 0;
    double GPSTimeStampHour = 0;
    double GPSTimeStampMinute = 0;
    double GPSTimeStampSecond = 0;
    QString GPSSatellites;
    QString GPSStatus;
    QString GPSMeasureMode;
    double GPSDOP = 0;
    QString GPSSpeedRef;
    double GPSSpeed = 0;
    QString GPSTrackRef;
    double GPSTrack = 0;
    QString GPSImgDirectionRef;
    double GPSImgDirection = 0;
    QString GPSMapDatum;
    QString GPSDestLatitudeRef;
    double GPSDestLatitudeDegrees = 0;
    double GPSDestLatitudeMinutes = 0;
    double GPSDestLatitudeSeconds = 0;
    QString GPSDestLongitudeRef;
    double GPSDestLongitudeDegrees = 0;
    double GPSDestLongitudeMinutes = 0;
    double GPSDestLongitudeSeconds = 0;
    QString GPSDestBearingRef;
    double GPSDestBearing = 0;
    QString GPSDestDistanceRef;
    double GPSDestDistance = 0;
    QString GPSDateStamp;
};

}  // namespace qm
