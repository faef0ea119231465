// The component's saves: finding the format, and the steps around its writer.
#include "imagecore/streams/file_names.h"
#include "imageio/lumivex_io.h"
#include "imageio/registry/built_in_formats.h"
#include "platform/io/atomic_file.h"

namespace qm {
namespace {

constexpr char kNoWriter[] = "Pictures cannot be saved in this format";

// Null for a format that has neither a built-in writer nor a registered one.
std::function<WriteRoutine> FindWriter(TIEFileFormatId id) {
    const BuiltInFormat* format = FindBuiltInFormat(id);
    if (format && format->Write) return format->Write;
    const TIEFileFormatInfo* info = FindFormatById(id);
    return info ? info->WriteFunction : nullptr;
}

// The built-in writers keep their extensions whatever the registry says.
TIEFileFormatId FormatToSave(const QString& fileName) {
    const QString extension = IEExtractFileExt(fileName, false);
    if (extension == "win") return kFormatTga;
    for (const BuiltInFormat& format : BuiltInFormats()) {
        const QStringList extensions = QString(format.Extensions).split(';', Qt::SkipEmptyParts);
        if (format.Write && extensions.contains(extension, Qt::CaseInsensitive)) return format.Id;
    }
    const TIEFileFormatInfo* info = FindFormatByExtension(extension);
    return info ? info->FileType : kFormatUnknown;
}

}  // namespace

void TLumivexIO::SaveToFile(const QString& fileName) {
    if (!fileName.isEmpty()) SaveFile(fileName, FormatToSave(fileName));
}

void TLumivexIO::SaveToStream(TStream& stream, TIEFileFormatId fileType) {
    SaveStream(stream, fileType);
}

void TLumivexIO::SaveFile(const QString& fileName, TIEFileFormatId id) {
    if (!FindWriter(id)) return Refuse(kNoWriter);
    Perform([=, this] {
        Aborting = true;
        if (!PrepareBitmap()) return;
        AtomicFileStream file(fileName);
        try {
            WriteImage(id, file, true);
        } catch (const EStreamError&) {
            file.ThrowIfWriteFailed();
            throw;
        }
        // A writer stopped by a full disk only aborts; the reason is the file's.
        file.ThrowIfWriteFailed();
        if (Aborting) return;
        file.Commit();
        Params.FileName = fileName;
    });
}

void TLumivexIO::SaveStream(TStream& stream, TIEFileFormatId id) {
    if (!FindWriter(id)) return Refuse(kNoWriter);
    Perform([=, this, &stream] {
        Aborting = false;
        if (PrepareBitmap()) WriteImage(id, stream, false);
    });
}

void TLumivexIO::WriteImage(TIEFileFormatId id, TStream& stream, bool isFile) {
    const BuiltInFormat* format = FindBuiltInFormat(id);
    if (!format || !format->Write || format->Traits.Has(FormatTrait::Saves24Bits)) ConvertTo24BitsUnlessBilevel();
    TIEProgressState progress = BeginWork();
    Params.FileType = id;
    if (format && format->Save) {
        format->Save({*this, stream, *GetIEBitmap(), Params, progress, isFile});
    } else {
        FindWriter(id)(stream, *GetIEBitmap(), Params, progress);
    }
}

}  // namespace qm
