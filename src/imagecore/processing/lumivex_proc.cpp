// The component's state, and the frame that every operation runs in.
#include "imagecore/processing/lumivex_proc.h"

#include <algorithm>
#include <array>

#include "imagecore/bitmap/bitmap_bounds.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/image_control.h"
#include "imagecore/library/settings.h"
#include "imagecore/mask/mask.h"

namespace qm {
namespace {

// For each format, the formats that lose the least of it, best first.
constexpr std::array<std::array<TIEPixelFormat, 6>, ie32RGB + 1> kPreferredConversions{{
    {},                                              // ieNone
    {ie8g, ie16g, ie32f, ie24RGB},                   // ie1g
    {ie24RGB, ieCMYK, ieRGB48, ieCIELab},            // ie8p
    {ie16g, ie32f, ie24RGB, ieCMYK, ieRGB48},        // ie8g
    {ie32f, ie8g, ieRGB48, ie24RGB, ieCMYK},         // ie16g
    {ieCMYK, ieCIELab, ieRGB48, ie8p, ie16g, ie8g},  // ie24RGB
    {ie16g, ie8g, ie24RGB, ieRGB48, ieCIELab},       // ie32f
    {ie24RGB, ieRGB48, ieCIELab, ie8g},              // ieCMYK
    {ie24RGB, ieCMYK, ieCIELab, ie16g},              // ieRGB48
    {ie24RGB, ieCMYK, ieRGB48, ie8g},                // ieCIELab
    {ie24RGB, ieCMYK, ieRGB48, ie8g},                // ie32RGB
}};

std::optional<TIEPixelFormat> BestConversion(TIEPixelFormat from, TIEPixelFormats allowed) {
    for (const TIEPixelFormat format : kPreferredConversions[from]) {
        if (format != ieNone && allowed.Has(format)) return format;
    }
    for (int format = ie32RGB; format > ieNone; --format) {
        if (allowed.Has(static_cast<TIEPixelFormat>(format))) return static_cast<TIEPixelFormat>(format);
    }
    return std::nullopt;
}

TRect BoxOf(const TIEMask& mask) {
    return FromInclusive({mask.BoxX1, mask.BoxY1, mask.BoxX2, mask.BoxY2});
}

}  // namespace

TLumivexProc::TLumivexProc(const QObject* owner) : AutoUndo(owner != nullptr) {}

TLumivexProc::TLumivexProc(TIEBitmap& bitmap) {
    SetAttachedBitmap(&bitmap);
}

TLumivexProc::~TLumivexProc() = default;

TColor TLumivexProc::GetBackground() const {
    const ImageHost* view = GetAttachedLumivex();
    return view ? view->GetBackground() : ownBackground_;
}

void TLumivexProc::SetBackground(TColor color) {
    if (ImageHost* view = GetAttachedLumivex()) {
        view->SetBackground(color);
    } else {
        ownBackground_ = color;
    }
}

int TLumivexProc::GetDpiX() const {
    const ImageHost* view = GetAttachedLumivex();
    return view ? view->GetDpiX() : IEDefaultDpiX;
}

int TLumivexProc::GetDpiY() const {
    const ImageHost* view = GetAttachedLumivex();
    return view ? view->GetDpiY() : IEDefaultDpiY;
}

bool TLumivexProc::EnsurePixelFormat(TIEPixelFormats allowed) {
    const auto format = AllowedFormat(allowed);
    if (format && *format != GetBitmap()->GetPixelFormat()) GetBitmap()->SetPixelFormat(*format);
    return format.has_value();
}

std::optional<TIEPixelFormat> TLumivexProc::AllowedFormat(TIEPixelFormats allowed) {
    if (!GetBitmap()) return std::nullopt;
    attachment_.Synchronize();
    const TIEPixelFormat present = GetBitmap()->GetPixelFormat();
    if (allowed.IsEmpty() || allowed.Has(present)) return present;
    return AutoConvertFormat ? BestConversion(present, allowed) : std::nullopt;
}

bool TLumivexProc::HasPicture() {
    return EnsurePixelFormat() && !GetBitmap()->IsEmpty();
}

ProcessingArea TLumivexProc::GetProcessingArea() {
    if (!EnsurePixelFormat()) return {};
    ProcessingArea area{BoundsOf(*GetBitmap())};
    if (ImageHost* view = GetAttachedLumivex()) area.Selection = view->GetHostSelection();
    const TIEMask* mask = area.Selection.Mask;
    if (area.Selection.Selected && mask && !mask->IsEmpty()) area.Rect = BoxOf(*mask);
    return area;
}

std::optional<SelectionWork> TLumivexProc::BeginSelectionProcessing(TIEPixelFormats allowed, const QString& caption) {
    SaveAutoUndo(caption);
    if (!EnsurePixelFormat(allowed)) return std::nullopt;
    const ProcessingArea area = GetProcessingArea();
    TIEMask* mask = area.Selection.Mask;
    if (!mask || mask->IsEmpty()) return SelectionWork{GetBitmap(), area.Rect, mask};

    const auto copyBox = [box = BoxOf(*mask)](const TIEBitmap& plane) { return CopyOfArea(plane, box); };
    const auto copy = std::make_shared<TIEBitmap>(TransformedWithAlpha(*GetBitmap(), copyBox));
    return SelectionWork{copy.get(), BoundsOf(*copy), mask, copy};
}

void TLumivexProc::EndSelectionProcessing(const SelectionWork& work) {
    TIEBitmap* bitmap = GetBitmap();
    if (work.Copy && bitmap) {
        const auto copyBack = [&](TIEBitmap& dest, const TIEBitmap& box) {
            work.Mask->CopySelectedPixels(dest, box, /*destAtBox=*/false, /*sourceAtBox=*/true, /*copyAlpha=*/false);
            dest.Full = false;
        };
        copyBack(*bitmap, *work.Copy);
        const TIEBitmap* alpha = std::as_const(*work.Copy).GetAlphaChannel();
        if (alpha && !alpha->Full) copyBack(*bitmap->GetAlphaChannel(), *alpha);
    }
    Update();
}

void TLumivexProc::ProcessSelection(TIEPixelFormats allowed, const QString& caption, const SelectionKernel& kernel) {
    const auto work = BeginSelectionProcessing(allowed, caption);
    if (!work) return;
    kernel(*work->Bitmap, work->Rect);
    EndSelectionProcessing(*work);
    DoFinishWork();
}

// The undo entry is taken before the conversion to an allowed format, so that an undo gives back the format and the
// precision of before; a picture that no allowed format can take is left alone, without an entry.
void TLumivexProc::ProcessImage(TIEPixelFormats allowed, const QString& caption, const ImageKernel& kernel) {
    if (!AllowedFormat(allowed)) return;
    SaveAutoUndo(caption);
    if (!EnsurePixelFormat(allowed)) return;  // OnSaveUndo may have detached the picture
    kernel(*GetBitmap());
    Update();
    DoFinishWork();
}

void TLumivexProc::Update() {
    if (const TImage* image = GetAttachedTImage()) {
        GetBitmap()->RemoveAlphaChannel();
        image->Modified();
    }
    // Asked twice, because a handler may detach the view in between.
    if (ImageHost* view = GetAttachedLumivex()) view->Update();
    if (ImageHost* view = GetAttachedLumivex()) view->ImageChange();
}

void TLumivexProc::DoFinishWork() {
    ReportProgress(OnProgress, 100);
    if (OnFinishWork) OnFinishWork();
}

}  // namespace qm
