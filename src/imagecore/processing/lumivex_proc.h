// The image-processing component: every operation on a whole picture or its selection, with undo and redo.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "imagecore/bitmap/pixel_format.h"
#include "imagecore/bitmap_attachment.h"
#include "imagecore/image_host.h"
#include "imagecore/library/languages.h"
#include "imagecore/processing/undo_stack.h"
#include "imagecore/progress.h"
#include "imagecore/resample/resample_filter.h"
#include "imagecore/rotate/rotate.h"
#include "platform/enum_set.h"
#include "platform/graphics/font.h"
#include "platform/rect.h"

class QObject;

namespace qm {

// The name of the private clipboard format, which keeps the pixel format and the alpha channel.
inline const QString IERawClipboardFormat = QStringLiteral("LUMIVEX RAW FORMAT");

// As the background of `Rotate`: the component's own.
inline constexpr TColor kComponentBackground = -1;

enum TPRPreviewsParam : std::uint8_t { prppShowResetButton, prppHardReset };
using TPRPreviewsParams = EnumSet<TPRPreviewsParam>;

using TIESaveUndoEvent = std::function<void(TIEUndoSource source)>;
using TIEPreviewEvent = std::function<void(QObject* previewForm)>;

struct ProcessingArea {
    TRect Rect;  // the selection's box, else the whole picture; right and bottom are exclusive
    HostSelection Selection;
};

// What a selection-aware operation works on: the picture itself, or a copy of the selection's box.
struct SelectionWork {
    TIEBitmap* Bitmap = nullptr;
    TRect Rect;
    TIEMask* Mask = nullptr;
    std::shared_ptr<TIEBitmap> Copy;
};

class TLumivexProc {
public:
    // `AutoUndo` starts on when there is an owner. The owner is not kept and does not free the component.
    explicit TLumivexProc(const QObject* owner = nullptr);
    // Works on the caller's bitmap, without undo.
    explicit TLumivexProc(TIEBitmap& bitmap);
    virtual ~TLumivexProc();

    // Attachment

    TIEBitmap* GetBitmap() const { return attachment_.Bitmap(); }
    ImageHost* GetAttachedLumivex() const { return attachment_.View(); }
    TImage* GetAttachedTImage() const { return attachment_.Image(); }
    void SetAttachedLumivex(ImageHost* view) { attachment_.AttachView(view); }
    void SetAttachedTImage(TImage* image) { attachment_.AttachImage(image); }
    void SetAttachedBitmap(TIEBitmap* bitmap) { attachment_.AttachBitmap(bitmap); }

    // These are the attached view's, when there is one.
    TColor GetBackground() const;
    void SetBackground(TColor color);
    int GetDpiX() const;
    int GetDpiY() const;

    // Undo and redo. Positions count from the top: 0 is the most recent entry. Restoring an entry leaves it on its
    // stack, and a new undo entry leaves the redo stack alone.

    bool CanUndo() const { return UndoCount() > 0; }
    bool CanRedo() const { return RedoCount() > 0; }
    int UndoCount() const { return undo_.Count(); }
    int RedoCount() const { return redo_.Count(); }
    // Nothing when there is no entry at `position`.
    std::optional<QString> UndoCaption(int position) const;
    std::optional<QString> RedoCaption(int position) const;
    // `index` counts from the oldest entry; `ieusNone` when there is no such entry.
    TIEUndoSource UndoSourceByIndex(int index) const;

    // SaveUndo announces the entry, also when the view holds nothing of that source. A picture without pixels gives
    // no image entry, and that is not announced.
    void SaveUndo(TIEUndoSource source = ieusImage);
    void SaveRedo(TIEUndoSource source = ieusImage);
    // These two do nothing for a picture without pixels.
    void SaveUndoWithCaption(const QString& caption, TIEUndoSource source = ieusImage);
    void SaveRedoWithCaption(const QString& caption, TIEUndoSource source = ieusImage);

    // With `saveRedo` the present state first goes onto the redo stack.
    void Undo(bool saveRedo = false) { UndoAt(0, saveRedo); }
    void UndoAt(int position, bool saveRedo = false);
    void Redo() { RedoAt(0); }
    void RedoAt(int position);

    void ClearUndo() { undo_.Clear(); }
    void ClearRedo() { redo_.Clear(); }
    void ClearLastUndo() { undo_.Remove(0); }
    void ClearLastRedo() { redo_.Remove(0); }
    void ClearUndoAt(int position) { undo_.Remove(position); }

    // Clipboard. `alsoRaw` adds the private format.

    bool CopyToClipboard(bool alsoRaw = true);
    bool CopySelectionToClipboard(bool alsoRaw = true);
    // Whether a picture format is on offer.
    static bool CanPasteFromClipboard();
    // False, with nothing changed, when the clipboard holds no readable picture.
    bool PasteFromClipboard();

    // Operations on the selection, or on the whole picture when nothing is selected

    void ConvertToGray();
    void Blur(double radius);
    void Minimum(int size);
    void Fill(TRGB color);

    // Operations on the whole picture

    // Fewer than 3 colours give `ie1g`, by threshold or by dither; up to 1024 stay `ie24RGB`.
    void ConvertTo(int colors, bool threshold = false);
    void ConvertToPalette(int colors, std::span<TRGB> palette, bool threshold = false);
    void AddSoftShadow(double radius, int offsetX, int offsetY, bool adaptSize, TColor shadowColor, int intensity);

    // The rectangles are inclusive. An empty one changes nothing.
    void Crop(int x1, int y1, int x2, int y2);
    void CropToRect(const TRect& rect);
    void CropToOpaqueArea();
    void Clear();

    // A side of -1 follows from the other and the proportions; 0 keeps the side.
    void Resample(int newWidth, int newHeight, TResampleFilter filter = rfNone);
    // False when there is no picture or both sides are negative; `target` is then untouched. It may be the picture.
    bool ResampleTo(TIEBitmap& target, int newWidth, int newHeight, TResampleFilter filter);
    // Changes the canvas without scaling. Alignments: 0 left or top, 1 centre, 2 right or bottom.
    void ImageResize(int newWidth, int newHeight, int horizAlign = 0, int vertAlign = 0, int alpha = 255);
    void Rotate(double angle, bool antiAlias = false, TIEAntialiasMode mode = ierFast,
                TColor background = kComponentBackground);

    // The frame that the operations run in

    // Whether there is a bitmap and its format is allowed, after conversion if `AutoConvertFormat` permits.
    // The empty set allows every format.
    bool EnsurePixelFormat(TIEPixelFormats allowed = {});
    ProcessingArea GetProcessingArea();
    std::optional<SelectionWork> BeginSelectionProcessing(TIEPixelFormats allowed, const QString& caption);
    void EndSelectionProcessing(const SelectionWork& work);
    void Update();
    virtual void DoFinishWork();

    bool AutoUndo = false;
    bool AutoConvertFormat = true;
    int UndoLimit = 1;  // lowering it trims a stack at its next push

    TIEProgressEvent OnProgress;
    std::function<void()> OnFinishWork;
    TIESaveUndoEvent OnSaveUndo;

    // Kept for image-processing dialogs.
    TMsgLanguage MsgLanguage = msSystem;
    TPRPreviewsParams PreviewsParams{prppShowResetButton, prppHardReset};
    TFont PreviewFont;
    TIEPreviewEvent OnPreview;

private:
    using SelectionKernel = std::function<void(TIEBitmap& bitmap, const TRect& rect)>;
    using ImageKernel = std::function<void(TIEBitmap& bitmap)>;

    void ProcessSelection(TIEPixelFormats allowed, const QString& caption, const SelectionKernel& kernel);
    void ProcessImage(TIEPixelFormats allowed, const QString& caption, const ImageKernel& kernel);
    // The format that `EnsurePixelFormat` would give the picture, which it leaves as it is.
    std::optional<TIEPixelFormat> AllowedFormat(TIEPixelFormats allowed);
    bool HasPicture();
    void ReduceColors(int colors, std::span<TRGB> palette, bool threshold, const QString& caption);

    void SaveAutoUndo(const QString& caption);
    void PushUndo(TIEUndoSource source, const QString& caption);
    // With `restoring`, the entry holds what restoring that one overwrites.
    bool Push(UndoStack& stack, TIEUndoSource source, const QString& caption, const UndoEntry* restoring = nullptr);
    std::optional<UndoEntry> Capture(TIEUndoSource source, const UndoEntry* restoring);
    void Restore(const UndoEntry& entry);
    TIEBitmap& ImageOfLayer(int layer);

    BitmapAttachment attachment_;
    TColor ownBackground_{};
    UndoStack undo_;
    UndoStack redo_;
};

}  // namespace qm
