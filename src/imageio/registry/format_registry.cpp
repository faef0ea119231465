#include "imageio/registry/format_registry.h"

#include <algorithm>
#include <list>

#include "formats/hdphoto/hd_photo_format.h"
#include "imageio/registry/built_in_formats.h"

namespace qm {
namespace {

std::list<TIEFileFormatInfo> registry;

auto FindEntry(TIEFileFormatId id) {
    return std::ranges::find(registry, id, &TIEFileFormatInfo::FileType);
}

// The list ends at its first empty part.
QStringList ExtensionsOf(const TIEFileFormatInfo* info) {
    if (!info) return {};
    const QStringList parts = info->Extensions.split(';');
    return parts.mid(0, parts.indexOf(QString()));
}

// The word for an enumeration's value, or none for a value beyond the list.
QString WordFor(auto value, std::initializer_list<const char*> words) {
    const auto index = static_cast<std::size_t>(value);
    return index < words.size() ? words.begin()[index] : "";
}

QString DescribeVariant(const TIOParamsVals& params) {
    switch (params.FileType) {
        case kFormatTiff:
            return WordFor(params.TIFFCompression,
                           {" Uncompressed", " Huffman", " Group 3 Fax", " Group 3 Fax 2D", " Group 4 Fax", " LZW",
                            " Jpeg v.5", " Jpeg", " PackBits RLE", " ZIP", " Deflate"});
        case kFormatGif: return params.GIFInterlaced ? " Interlaced" : "";
        case kFormatJpeg: return WordFor(params.JPEGColorSpace, {"", " Gray level", " YCbCr", " CMYK", " YCbCrK"});
        case kFormatPcx: return WordFor(params.PCXCompression, {" Uncompressed"});
        case kFormatBmp: return WordFor(params.BMPVersion, {" ver.1", " ver.3", " OS/2 v.1", " OS/2 v.2"});
        case kFormatPng: return params.PNGInterlaced ? " Interlaced" : "";
        case kFormatTga: return params.TGACompressed ? " Compressed" : " Uncompressed";
        case kFormatJp2:
        case kFormatJ2k: return WordFor(params.J2KColorSpace, {" Gray level", " RGB", " YCbCr"});
        case kFormatCameraRaw: return " (" + params.RAWCamera + ")";
        default: return {};
    }
}

}  // namespace

void RegisterBuiltInFormats() {
    FreeFileFormats();
    for (const BuiltInFormat& format : BuiltInFormats()) {
        if (format.Id == kFormatHdPhoto && !IsWicAvailable()) continue;
        RegisterFileFormat({.FileType = format.Id,
                            .FullName = format.FullName,
                            .Extensions = format.Extensions,
                            .InternalFormat = true,
                            .DialogPage = format.DialogPage,
                            .ReadFunction = format.Read,
                            .WriteFunction = format.Write});
    }
}

void RegisterFileFormat(TIEFileFormatInfo info) {
    registry.push_back(std::move(info));
}

void UnregisterFileFormat(TIEFileFormatId id) {
    if (const auto entry = FindEntry(id); entry != registry.end()) registry.erase(entry);
}

void FreeFileFormats() {
    registry.clear();
}

std::vector<const TIEFileFormatInfo*> RegisteredFormats() {
    std::vector<const TIEFileFormatInfo*> formats;
    for (const TIEFileFormatInfo& info : registry) formats.push_back(&info);
    return formats;
}

const TIEFileFormatInfo* FindFormatById(TIEFileFormatId id) {
    const auto entry = FindEntry(id);
    return entry == registry.end() ? nullptr : &*entry;
}

const TIEFileFormatInfo* FindFormatByExtension(const QString& extension) {
    const QString wanted = extension.startsWith('.') ? extension.mid(1) : extension;
    for (const TIEFileFormatInfo& info : registry) {
        if (ExtensionsOf(&info).contains(wanted, Qt::CaseInsensitive)) return &info;
    }
    return nullptr;
}

QString FormatExtensionAt(TIEFileFormatId id, int index) {
    return ExtensionsOf(FindFormatById(id)).value(index);
}

int FormatExtensionCount(TIEFileFormatId id) {
    return static_cast<int>(ExtensionsOf(FindFormatById(id)).size());
}

void UpdateGifFormatCallbacks() {
    const auto entry = FindEntry(kFormatGif);
    if (entry == registry.end()) return;
    // A thumbnail may be loading, so the entry is written only when a hook has really come or gone.
    const auto offer = [](auto& callback, auto* routine, bool isAvailable) {
        if (static_cast<bool>(callback) != isAvailable) callback = isAvailable ? routine : nullptr;
    };
    const BuiltInFormat& gif = *FindBuiltInFormat(kFormatGif);
    offer(entry->ReadFunction, gif.Read, IEGifLzwDecoder != nullptr);
    offer(entry->WriteFunction, gif.Write, IEGifLzwEncoder != nullptr);
}

QString DescribeFormat(const TIOParamsVals& params) {
    const TIEFileFormatInfo* info = FindFormatById(params.FileType);
    const QString name =
        info ? info->FullName + " (" + FormatExtensionAt(params.FileType, 0).toUpper() + ")" : QString();
    return name + DescribeVariant(params);
}

}  // namespace qm
