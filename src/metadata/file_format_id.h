// The numbers by which file formats are named. Layer streams store them, so they never change.
#pragma once

namespace qm {

// An integer rather than an enumeration, because callers may register formats of their own.
using TIEFileFormatId = int;

inline constexpr TIEFileFormatId kFormatUnknown = 0;
inline constexpr TIEFileFormatId kFormatTiff = 1;
inline constexpr TIEFileFormatId kFormatGif = 2;
inline constexpr TIEFileFormatId kFormatJpeg = 3;
inline constexpr TIEFileFormatId kFormatPcx = 4;
inline constexpr TIEFileFormatId kFormatBmp = 5;
inline constexpr TIEFileFormatId kFormatIco = 6;
inline constexpr TIEFileFormatId kFormatCur = 7;
inline constexpr TIEFileFormatId kFormatPng = 8;
inline constexpr TIEFileFormatId kFormatWmf = 9;
inline constexpr TIEFileFormatId kFormatEmf = 10;
inline constexpr TIEFileFormatId kFormatTga = 11;
inline constexpr TIEFileFormatId kFormatPxm = 12;
inline constexpr TIEFileFormatId kFormatJp2 = 13;
inline constexpr TIEFileFormatId kFormatJ2k = 14;
inline constexpr TIEFileFormatId kFormatAvi = 15;
inline constexpr TIEFileFormatId kFormatWbmp = 16;
inline constexpr TIEFileFormatId kFormatPostScript = 17;
inline constexpr TIEFileFormatId kFormatPdf = 18;
inline constexpr TIEFileFormatId kFormatDcx = 19;
inline constexpr TIEFileFormatId kFormatCameraRaw = 20;
inline constexpr TIEFileFormatId kFormatRawBitmap = 21;
inline constexpr TIEFileFormatId kFormatPsd = 24;
inline constexpr TIEFileFormatId kFormatObjects = 25;
inline constexpr TIEFileFormatId kFormatLayers = 26;
inline constexpr TIEFileFormatId kFormatProject = 27;
inline constexpr TIEFileFormatId kFormatDicom = 28;
inline constexpr TIEFileFormatId kFormatHdPhoto = 29;

}  // namespace qm
