// The component's loads and parameter reads: finding the format, and the steps around its reader.
#include <algorithm>
#include <functional>
#include <optional>

#include "formats/common/reading.h"
#include "imagecore/encoding/text_conversions.h"
#include "imagecore/library/settings.h"
#include "imagecore/streams/buffered_read_stream.h"
#include "imagecore/streams/file_names.h"
#include "imagecore/streams/simple_streams.h"
#include "imageio/io_startup.h"
#include "imageio/lumivex_io.h"
#include "imageio/operations/view_formats.h"
#include "imageio/registry/built_in_formats.h"
#include "imageio/registry/format_detection.h"
#include "platform/io/file_stream.h"

namespace qm {
namespace {

constexpr int kParamsReadBufferSize = 8192;
constexpr char kUnknownFormat[] = "The format of the file is not known";
constexpr char kNoData[] = "There is nothing to read";

bool HasOwnLoad(const TIEFileFormatInfo& info) {
    const BuiltInFormat* format = info.InternalFormat ? FindBuiltInFormat(info.FileType) : nullptr;
    return format && (format->Read || format->Load);
}

bool IsViewFormat(TIEFileFormatId id) {
    const BuiltInFormat* format = FindBuiltInFormat(id);
    return format && format->Load == LoadViewFormat;
}

// Many programs name their files ".raw", so a caller may have given that extension to another format.
const TIEFileFormatInfo* FormatInPlaceOf(TIEFileFormatId id) {
    const TIEFileFormatInfo* info = id == kFormatCameraRaw ? FindFormatByExtension("RAW") : nullptr;
    return info && info->FileType != id ? info : nullptr;
}

// The candidates that the component loads itself, which a load tries in turn; none unless the first is one of them,
// as the first goes the way that the registry gives it.
std::vector<TIEFileFormatId> OwnLoadsAmong(std::vector<TIEFileFormatId> candidates) {
    const auto isOwn = [](TIEFileFormatId id) {
        const TIEFileFormatInfo* info = FindFormatById(id);
        return info && HasOwnLoad(*info) && !FormatInPlaceOf(id);
    };
    if (candidates.empty() || !isOwn(candidates.front())) return {};
    std::erase_if(candidates, std::not_fn(isOwn));
    return candidates;
}

void ApplyDefaultResolution(TIOParamsVals& params) {
    if (params.GetDpiX() < 2) params.SetDpiX(IEDefaultDpiX);
    if (params.GetDpiY() < 2) params.SetDpiY(IEDefaultDpiY);
}

}  // namespace

void TLumivexIO::LoadFromFile(const QString& fileName) {
    if (!GetIEBitmap()) return;
    if (IEIsURL(fileName) != ieurlNone) return LoadFromUrl(fileName);
    if (IEExtractFileExt(fileName) == ".avi") return LoadAviFile(fileName);
    const TIEFileFormatInfo* info = FindFormatByExtension(IEExtractFileExt(fileName));
    if (!info) return FailAndFinish(kUnknownFormat);
    if (HasOwnLoad(*info)) {
        LoadFile(fileName, info->FileType);
    } else if (!Reissue([=, this] { LoadFromFile(fileName); })) {
        LoadRegisteredFile(*info, fileName, true);
    }
}

void TLumivexIO::LoadFromFileDetect(const QString& fileName) {
    const std::vector<TIEFileFormatId> candidates = DetectFileCandidates(fileName);
    if (const std::vector<TIEFileFormatId> loads = OwnLoadsAmong(candidates); !loads.empty()) {
        LoadFile(fileName, loads);
    } else {
        candidates.empty() ? LoadFromFile(fileName) : LoadFromFileFormat(fileName, candidates.front());
    }
}

void TLumivexIO::LoadFromFileFormat(const QString& fileName, TIEFileFormatId fileType) {
    if (fileType == kFormatAvi) return LoadFromFile(fileName);
    const TIEFileFormatInfo* info = FindFormatById(fileType);
    if (!info) return FailAndFinish(kUnknownFormat);
    if (HasOwnLoad(*info)) {
        LoadFile(fileName, fileType);
    } else if (info->InternalFormat) {
        LoadFromFile(fileName);
    } else if (!Reissue([=, this] { LoadFromFileFormat(fileName, fileType); })) {
        LoadRegisteredFile(*info, fileName, false);
    }
}

void TLumivexIO::LoadFromFileRawBitmap(const QString& fileName) {
    if (!fileName.isEmpty()) LoadFile(fileName, kFormatRawBitmap);
}

void TLumivexIO::LoadViewFormatFromFile(const QString& fileName, TIEFileFormatId fileType) {
    if (!IsViewFormat(fileType)) return FailAndFinish(kUnknownFormat);
    LoadFile(fileName, fileType);
}

void TLumivexIO::LoadViewFormatFromStream(TStream& stream, TIEFileFormatId fileType) {
    if (!IsViewFormat(fileType)) return FailAndFinish(kUnknownFormat);
    LoadStream(stream, fileType);
}

void TLumivexIO::LoadFromStream(TStream& stream) {
    // Even the detection may have to wait for the stream.
    if (Reissue([this, &stream] { LoadFromStream(stream); })) return;
    const std::vector<TIEFileFormatId> candidates = DetectStreamCandidates(stream);
    if (const std::vector<TIEFileFormatId> loads = OwnLoadsAmong(candidates); !loads.empty()) {
        LoadStream(stream, loads);
    } else {
        LoadStreamByRegistry(stream, candidates.empty() ? kFormatUnknown : candidates.front());
    }
}

void TLumivexIO::LoadFromStreamFormat(TStream& stream, TIEFileFormatId fileType) {
    if (fileType == kFormatUnknown) return LoadFromStream(stream);
    if (fileType == kFormatWmf || fileType == kFormatEmf) return FailAndFinish("A metafile is read only from a file");
    if (Reissue([=, this, &stream] { LoadFromStreamFormat(stream, fileType); })) return;
    LoadStreamByRegistry(stream, fileType);
}

void TLumivexIO::LoadFromBuffer(ByteView buffer, TIEFileFormatId fileType) {
    if (buffer.empty()) {
        FailAndFinish(kNoData);
    } else if (!Reissue([=, this] { LoadFromBuffer(buffer, fileType); })) {
        TIEMemStream stream(buffer);
        LoadFromStreamFormat(stream, fileType);
    }
}

void TLumivexIO::LoadStreamByRegistry(TStream& stream, TIEFileFormatId id) {
    const TIEFileFormatInfo* info = FindFormatById(id);
    if (info && HasOwnLoad(*info)) {
        LoadStream(stream, id);
    } else if (info && !info->InternalFormat && info->ReadFunction) {
        Perform([&] {
            Aborting = false;
            if (PrepareBitmap()) LoadRegistered(*info, stream, {});
        });
    } else {
        FailAndFinish(kUnknownFormat);
    }
}

bool TLumivexIO::LoadFile(const QString& fileName, TIEFileFormatId id) {
    if (const TIEFileFormatInfo* other = FormatInPlaceOf(id)) {
        LoadFromFileFormat(fileName, other->FileType);
        return false;
    }
    return LoadFile(fileName, std::vector{id});
}

bool TLumivexIO::LoadFile(const QString& fileName, const std::vector<TIEFileFormatId>& candidates) {
    return Perform([=, this] {
        Aborting = true;
        if (!PrepareBitmap()) return;
        TFileStream file(fileName);
        LoadFirstThatReads(candidates, file, fileName);
    });
}

bool TLumivexIO::LoadStream(TStream& stream, TIEFileFormatId id) {
    if (const TIEFileFormatInfo* other = FormatInPlaceOf(id)) {
        LoadFromStreamFormat(stream, other->FileType);
        return false;
    }
    return LoadStream(stream, std::vector{id});
}

bool TLumivexIO::LoadStream(TStream& stream, const std::vector<TIEFileFormatId>& candidates) {
    return Perform([=, this, &stream] {
        Aborting = false;
        if (PrepareBitmap()) LoadFirstThatReads(candidates, stream, {});
    });
}

void TLumivexIO::LoadFirstThatReads(std::span<const TIEFileFormatId> candidates, TStream& stream,
                                    const QString& fileName) {
    const std::int64_t start = stream.GetPosition();
    QString firstRefusal;
    for (const TIEFileFormatId id : candidates) {
        stream.SetPosition(start);
        LoadBuiltIn(*FindBuiltInFormat(id), stream, fileName);
        if (!Aborting || !failureReason_.IsForeign()) return;
        if (firstRefusal.isEmpty()) firstRefusal = failureReason_.Text();
    }
    Refuse(firstRefusal);
}

void TLumivexIO::LoadBuiltIn(const BuiltInFormat& format, TStream& stream, const QString& fileName) {
    const LoadScope load;
    TIEProgressState progress = BeginWork();
    if (!format.Load && !format.Read) return progress.Abort(kUnknownFormat);
    TIEBitmap& bitmap = *GetIEBitmap();
    Params.ClearAll();
    Params.FileType = format.Id;
    if (!format.Traits.Has(FormatTrait::LoadsDocument)) bitmap.RemoveAlphaChannel();
    const std::optional<int> picture =
        format.PictureIndex ? std::optional(Params.*format.PictureIndex) : std::nullopt;  // a reader may change it
    if (format.Load) {
        format.Load({*this, stream, bitmap, Params, progress, !fileName.isEmpty()});
    } else {
        format.Read(stream, bitmap, Params, false, progress);
    }
    if (picture && (*picture < 0 || *picture >= Params.ImageCount)) {
        progress.Abort(NoPictureReason(*picture));
    }

    if (!format.Traits.Has(FormatTrait::NoDefaultResolution)) ApplyDefaultResolution(Params);
    if (AutoAdjustDPI && !Aborting && !format.Traits.Has(FormatTrait::NoDpiAdjustment)) AdjustDpi();
    Params.FileName = fileName;
    if (!format.Traits.Has(FormatTrait::NoViewDpi)) UpdateViewDpi();
    Update();
}

void TLumivexIO::LoadRegisteredFile(const TIEFileFormatInfo& info, const QString& fileName, bool catchReaderErrors) {
    Perform([&] {
        Aborting = true;
        Params.ClearAll();
        Params.FileName.clear();
        Params.FileType = kFormatUnknown;
        if (!info.ReadFunction || !PrepareBitmap()) return;
        TFileStream file(fileName);
        try {
            LoadRegistered(info, file, fileName);
        } catch (const std::exception& error) {
            if (!catchReaderErrors) throw;
            Fail(QString::fromUtf8(error.what()));
            Update();
        }
    });
}

void TLumivexIO::LoadRegistered(const TIEFileFormatInfo& info, TStream& stream, const QString& fileName) {
    const LoadScope load;
    TIEProgressState progress = BeginWork();
    Params.ClearAll();
    Params.FileName = fileName;
    Params.FileType = info.FileType;
    info.ReadFunction(stream, *GetIEBitmap(), Params, false, progress);
    if (!Aborting) {
        if (AutoAdjustDPI) AdjustDpi();
        UpdateViewDpi();
    }
    Update();
}

void TLumivexIO::ReadParamsFromFile(const QString& fileName) {
    ReadParamsFromFileFormat(fileName, DetectFileFormat(fileName, true));
}

void TLumivexIO::ReadParamsFromFileFormat(const QString& fileName, TIEFileFormatId fileType) {
    std::optional<TFileStream> file;
    ReadParams(fileType, [&]() -> TStream& { return file.emplace(fileName); });
    file.reset();
    Params.FileName = fileName;
    DoFinishWork();
}

void TLumivexIO::ReadParamsFromStream(TStream& stream) {
    ReadParamsFromStreamFormat(stream, DetectStreamFormat(stream));
}

void TLumivexIO::ReadParamsFromStreamFormat(TStream& stream, TIEFileFormatId fileType) {
    ReadParams(fileType, [&]() -> TStream& { return stream; });
    DoFinishWork();
}

void TLumivexIO::ReadParamsFromBuffer(ByteView buffer, TIEFileFormatId fileType) {
    TIEMemStream stream(buffer);
    if (buffer.empty()) {
        Refuse(kNoData);
    } else {
        fileType == kFormatUnknown ? ReadParamsFromStream(stream) : ReadParamsFromStreamFormat(stream, fileType);
    }
}

void TLumivexIO::ReadParams(TIEFileFormatId id, const std::function<TStream&()>& open) {
    Params.FileType = id;
    Params.ClearAll();
    failureReason_.Clear();
    Aborting = false;
    TIEProgressState progress(Aborting, {}, &failureReason_);
    const LoadScope load;
    try {
        TIEBufferedReadStream stream(open(), kParamsReadBufferSize, IERelativeBufferedReads);
        TIEBitmap untouched;
        const TIEFileFormatInfo* info = FindFormatById(id);
        if (info && info->ReadFunction) info->ReadFunction(stream, untouched, Params, true, progress);
    } catch (const std::exception& error) {
        Fail(QString::fromUtf8(error.what()));
    }
    if (Aborting) Params.FileType = kFormatUnknown;
}

int FileFrameCount(const QString& fileName) {
    EnsureImageIOInstalled();
    const TIEFileFormatInfo* info = FindFormatByExtension(IEExtractFileExt(fileName));
    if (!info || info->FileType == kFormatUnknown || info->FileType == kFormatAvi) {
        return TLumivexIO().OpenMediaFile(fileName);
    }
    const BuiltInFormat* format = FindBuiltInFormat(info->FileType);
    return format && format->CountFrames ? format->CountFrames(fileName) : 1;
}

}  // namespace qm
