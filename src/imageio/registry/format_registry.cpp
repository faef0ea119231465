#include "imageio/registry/format_registry.h"

#include <algorithm>
#include <list>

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

}  // namespace

void RegisterBuiltInFormats() {
    FreeFileFormats();
    for (const BuiltInFormat& format : BuiltInFormats()) {
        if (format.IsAvailable && !format.IsAvailable()) continue;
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
    const BuiltInFormat* format = FindBuiltInFormat(params.FileType);
    return format && format->DescribeVariant ? name + format->DescribeVariant(params) : name;
}

}  // namespace qm
