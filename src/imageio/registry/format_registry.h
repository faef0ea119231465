// The table of file formats: what each is called, which extensions it has, and how it is read, written and recognised.
// It is changed only while nothing loads or saves, and read from any thread.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "formats/common/format_routines.h"
#include "platform/enum_set.h"

namespace qm {

// The pages of the parameters dialog. The first two stand for every page, and for that of the parameters' FileType;
// Count follows the last, so that the dialog's table of pages can be checked.
enum class ParamsDialogPage : std::uint8_t { All, OfFileType, Jpeg, Tiff, Gif, Bmp, Pcx, Png, Tga, Jpeg2000, Count };
using DialogPages = EnumSet<ParamsDialogPage>;

struct TIEFileFormatInfo {
    TIEFileFormatId FileType = kFormatUnknown;
    QString FullName;
    QString Extensions;           // without dots, separated by ";"
    bool InternalFormat = false;  // TLumivexIO has operations of its own for it
    DialogPages DialogPage;
    std::function<ReadRoutine> ReadFunction;    // empty: the format cannot be read
    std::function<WriteRoutine> WriteFunction;  // empty: it cannot be written
    std::function<bool(TStream&, TIEFileFormatId)> TryFunction;
};

// Makes the built-in formats the registry's only entries.
void RegisterBuiltInFormats();
void RegisterFileFormat(TIEFileFormatInfo info);
void UnregisterFileFormat(TIEFileFormatId id);
void FreeFileFormats();

// In the order of their registration. An entry keeps its address until it is unregistered.
std::vector<const TIEFileFormatInfo*> RegisteredFormats();

// The first entry that matches, or null. The extension may have any case, and one leading dot.
const TIEFileFormatInfo* FindFormatById(TIEFileFormatId id);
const TIEFileFormatInfo* FindFormatByExtension(const QString& extension);

// Empty when there is no such format or extension.
QString FormatExtensionAt(TIEFileFormatId id, int index);
int FormatExtensionCount(TIEFileFormatId id);

// Offers GIF for reading and writing only as far as its LZW hooks are installed.
void UpdateGifFormatCallbacks();

// One line on the file last read, such as "JPEG Bitmap (JPG) YCbCr".
QString DescribeFormat(const TIOParamsVals& params);

}  // namespace qm
