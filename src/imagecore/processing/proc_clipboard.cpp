// The processing component's copy and paste.
#include <algorithm>

#include "imagecore/bitmap/staging.h"
#include "imagecore/dib/packed_dib.h"
#include "imagecore/mask/mask.h"
#include "imagecore/picture_codec.h"
#include "imagecore/processing/lumivex_proc.h"
#include "platform/clipboard.h"
#include "platform/errors.h"
#include "platform/io/memory_stream.h"

namespace qm {
namespace {

constexpr const char* kPngFormat = "image/png";
constexpr const char* kBmpFormat = "image/bmp";

Bytes RawForm(const TIEBitmap& bitmap) {
    TMemoryStream stream;
    bitmap.SaveRawToStream(stream);
    return stream.Take();
}

Bytes PngFile(TIEBitmap& bitmap) {
    bitmap.SetPixelFormat(ie24RGB);
    TMemoryStream stream;
    PictureCodec::Instance().Write(stream, bitmap, {.FormatId = kPngPictureFormat});
    return stream.Take();
}

bool Publish(TIEBitmap picture, ByteView dib, bool alsoRaw) {
    ClipboardContent content;
    if (alsoRaw) content.AddData(IERawClipboardFormat, RawForm(picture));
    if (PictureCodec::IsInstalled()) {
        content.AddDeferredData(kPngFormat, [picture = std::move(picture)]() mutable { return PngFile(picture); });
    }
    content.AddData(kBmpFormat, DibToBmpFile(dib));
    return content.Publish();
}

// A copy that lives on its own, whatever storage the original borrows.
TIEBitmap CopyOfPicture(const TIEBitmap& bitmap) {
    TIEBitmap copy;
    copy.Assign(bitmap);
    static_cast<DisplaySettings&>(copy) = bitmap;
    return copy;
}

// The selection's box, transparent where nothing is selected.
TIEBitmap CopyOfSelection(const TIEBitmap& bitmap, const TIEMask& mask) {
    TIEBitmap copy;
    bitmap.CopySelectionTo(copy, mask);
    bitmap.CopyPaletteTo(copy);
    mask.CopySelectedAlpha(copy, bitmap, /*destAtBox=*/true, /*sourceAtBox=*/false);
    copy.GetAlphaChannel()->UpdateFullFlag();
    if (copy.GetAlphaChannel()->Full && !bitmap.HasAlphaChannel()) copy.RemoveAlphaChannel();
    return copy;
}

enum class Encoding { Raw, Png, Bmp, Metafile };

struct PictureFormat {
    QString Name;
    Encoding Kind;
};

// The first of the readable formats on offer, from the most faithful to the least.
std::optional<PictureFormat> BestFormatOnOffer() {
    const PictureFormat formats[] = {
        {IERawClipboardFormat, Encoding::Raw}, {kPngFormat, Encoding::Png},         {"PNG", Encoding::Png},
        {kBmpFormat, Encoding::Bmp},           {"image/x-bmp", Encoding::Bmp},      {"image/x-MS-bmp", Encoding::Bmp},
        {"image/emf", Encoding::Metafile},     {"image/x-emf", Encoding::Metafile},
    };
    const QStringList offered = IEClipboardFormatNames();
    for (const PictureFormat& format : formats) {
        const bool readable =
            format.Kind == Encoding::Raw || format.Kind == Encoding::Bmp || PictureCodec::IsInstalled();
        if (readable && offered.contains(format.Name, Qt::CaseInsensitive)) return format;
    }
    return std::nullopt;
}

bool Decode(Encoding kind, Bytes block, TIEBitmap& picture) {
    if (kind == Encoding::Bmp) return CopyBmpFileToBitmap(block, picture) != 0;
    TMemoryStream stream(std::move(block));
    try {
        if (kind == Encoding::Raw) return picture.LoadRawFromStream(stream);
        const int formatId = kind == Encoding::Png ? kPngPictureFormat : kEmfPictureFormat;
        return PictureCodec::Instance().Read(stream, picture, {.FormatId = formatId});
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

bool TLumivexProc::CopyToClipboard(bool alsoRaw) {
    if (!HasPicture() || !IEOpenClipboard()) return false;
    const TIEBitmap& bitmap = *GetBitmap();
    return Publish(CopyOfPicture(bitmap), _CopyBitmaptoDIBEx(bitmap, 0, 0, 0, 0, GetDpiX(), GetDpiY()), alsoRaw);
}

bool TLumivexProc::CopySelectionToClipboard(bool alsoRaw) {
    const HostSelection selection = GetProcessingArea().Selection;
    if (!selection.Selected || !selection.Mask || selection.Mask->IsEmpty()) return CopyToClipboard(alsoRaw);
    if (!HasPicture() || !IEOpenClipboard()) return false;
    const TIEBitmap& bitmap = *GetBitmap();
    return Publish(CopyOfSelection(bitmap, *selection.Mask),
                   IEMaskedRectToDIB(bitmap, *selection.Mask, GetBackground(), GetDpiX(), GetDpiY()), alsoRaw);
}

bool TLumivexProc::CanPasteFromClipboard() {
    return BestFormatOnOffer().has_value();
}

bool TLumivexProc::PasteFromClipboard() {
    const auto format = BestFormatOnOffer();
    auto block = format ? GetClipboardData(format->Name) : std::nullopt;
    TIEBitmap picture;
    if (!format || !block || !Decode(format->Kind, std::move(*block), picture) || picture.IsEmpty()) return false;

    SaveAutoUndo("PasteFromClipboard");
    if (!EnsurePixelFormat()) return false;
    if (format->Kind == Encoding::Raw) static_cast<DisplaySettings&>(*GetBitmap()) = picture;
    ReplacePicture(*GetBitmap(), std::move(picture));
    Update();
    return true;
}

}  // namespace qm
