// Which tag of which directory holds which EXIF or GPS field of the parameter set.
#pragma once

#include "metadata/io_params.h"
#include "metadata/tiff/directory.h"

namespace qm {

// These fill the fields of one directory; a missing tag gives its field the value that stands for an absent one.
// Of the main directory, resolution and orientation are left to the caller.
void ReadPrimaryExifFields(const TTiffDirectory& directory, ParamValues& values);
void ReadExifDirectory(const TTiffDirectory& directory, ParamValues& values);
void ReadGpsDirectory(const TTiffDirectory& directory, ParamValues& values);

// Adds the description and the resolution to a main directory. With ExifPresent it gets all primary tags, the EXIF
// directory and, if GPSVersionID is set, the GPS directory.
void TiffAddPrimaryTags(TTiffDirectory& main, const TIOParamsVals& params);

// All but ExifPresent and the thumbnail. The description is the source's TIFFImageDescription, and a resolution that
// the source does not have stays as it is.
void IECopyExifFields(const TIOParamsVals& source, TIOParamsVals& target);

// The bytes that a text tag held, kept in ExifTextBytes, so that a save writes them again while the text is unchanged.
void TiffKeepTextBytes(const TTiffDirectory& directory, int tag, ParamValues& values);
ByteView TiffHeldTextBytes(const ParamValues& values, int tag);

// "2.2.0.0" for the bytes 2, 2, 0, 0, and back.
QString TiffBytesToDecimalText(ByteView bytes);
Bytes TiffDecimalTextToBytes(const QString& text);

}  // namespace qm
