// The EXIF and GPS members of the parameter set. A field that holds its initial value stands for an absent tag.
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "metadata/exif/maker_note.h"

namespace qm {

struct ExifParams {
    bool ExifPresent = false;            // an EXIF block was read, and a JPEG save writes one
    std::vector<int> ExifTags;           // the numbers of the optional tags that hold a value
    bool ExifThumbnailTurned = false;    // the load set the thumbnail upright, so a save has to turn it back
    std::map<int, Bytes> ExifTextBytes;  // each text tag of the main, EXIF and GPS directories as the file held it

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
    TIETagsHandler ExifMakerNote;

    void AddExifTag(int tag) {
        if (std::ranges::count(ExifTags, tag) == 0) ExifTags.push_back(tag);
    }
    void RemoveExifTag(int tag) { std::erase(ExifTags, tag); }

    // These fields are written only while their tag is in ExifTags, which their setters see to.
    void SetExifExposureTime(double value) { SetListed(33434, &ExifParams::ExifExposureTime, value); }
    void SetExifFNumber(double value) { SetListed(33437, &ExifParams::ExifFNumber, value); }
    void SetExifExposureProgram(int value) { SetListed(34850, &ExifParams::ExifExposureProgram, value); }
    void SetExifCompressedBitsPerPixel(double value) {
        SetListed(37122, &ExifParams::ExifCompressedBitsPerPixel, value);
    }
    void SetExifShutterSpeedValue(double value) { SetListed(37377, &ExifParams::ExifShutterSpeedValue, value); }
    void SetExifApertureValue(double value) { SetListed(37378, &ExifParams::ExifApertureValue, value); }
    void SetExifBrightnessValue(double value) { SetListed(37379, &ExifParams::ExifBrightnessValue, value); }
    void SetExifExposureBiasValue(double value) { SetListed(37380, &ExifParams::ExifExposureBiasValue, value); }
    void SetExifMaxApertureValue(double value) { SetListed(37381, &ExifParams::ExifMaxApertureValue, value); }
    void SetExifSubjectDistance(double value) { SetListed(37382, &ExifParams::ExifSubjectDistance, value); }
    void SetExifMeteringMode(int value) { SetListed(37383, &ExifParams::ExifMeteringMode, value); }
    void SetExifLightSource(int value) { SetListed(37384, &ExifParams::ExifLightSource, value); }
    void SetExifFlash(int value) { SetListed(37385, &ExifParams::ExifFlash, value); }
    void SetExifFocalLength(double value) { SetListed(37386, &ExifParams::ExifFocalLength, value); }
    void SetExifColorSpace(int value) { SetListed(40961, &ExifParams::ExifColorSpace, value); }
    void SetExifPixelXDimension(int value) { SetListed(40962, &ExifParams::ExifPixelXDimension, value); }
    void SetExifPixelYDimension(int value) { SetListed(40963, &ExifParams::ExifPixelYDimension, value); }
    void SetExifFocalPlaneXResolution(double value) { SetListed(41486, &ExifParams::ExifFocalPlaneXResolution, value); }
    void SetExifFocalPlaneYResolution(double value) { SetListed(41487, &ExifParams::ExifFocalPlaneYResolution, value); }
    void SetExifFocalPlaneResolutionUnit(int value) {
        SetListed(41488, &ExifParams::ExifFocalPlaneResolutionUnit, value);
    }
    void SetExifExposureIndex(double value) { SetListed(41493, &ExifParams::ExifExposureIndex, value); }
    void SetExifSensingMethod(int value) { SetListed(41495, &ExifParams::ExifSensingMethod, value); }
    void SetExifFileSource(int value) { SetListed(41728, &ExifParams::ExifFileSource, value); }
    void SetExifSceneType(int value) { SetListed(41729, &ExifParams::ExifSceneType, value); }

private:
    template <typename T>
    void SetListed(int tag, T ExifParams::*field, T value) {
        this->*field = value;
        value != ExifParams().*field ? AddExifTag(tag) : RemoveExifTag(tag);
    }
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
