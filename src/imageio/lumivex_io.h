// TLumivexIO, the component that loads and saves pictures in every file format.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap_attachment.h"
#include "imagecore/library/languages.h"
#include "imagecore/resample/resample_filter.h"
#include "imageio/acquisition/twain_params.h"
#include "imageio/download/url_download.h"
#include "imageio/io_dialogs.h"
#include "imageio/io_threads.h"
#include "imageio/print_layout_params.h"
#include "imageio/printing/page_layout.h"
#include "imageio/registry/format_registry.h"
#include "platform/graphics/font.h"

class QDialog;

namespace qm {

class TIEDirectShow;
class TIEWia;
class TMetafile;
class VideoFile;
struct AviFile;
struct BuiltInFormat;
enum TIECaptureSource : std::uint8_t;

enum TIOPreviewsParam : std::uint8_t { ioppDefaultLockPreview, ioppApplyButton };
using TIOPreviewsParams = EnumSet<TIOPreviewsParam>;

enum class SourceTextMode : std::uint8_t { PascalConstant, HexBytes, Base64, AsciiArt };

// It works on one bitmap: its own, a caller's, a view's or an image control's. An operation answers through Aborting,
// which is true when it failed or was stopped, and ends with DoFinishWork; FailureReason says why it failed. A file
// that cannot be opened, created or completed throws as well, and so does a download that fails; a save that fails
// leaves the old file as it was.
class TLumivexIO : public ParamsOwner {
public:
    TLumivexIO();
    explicit TLumivexIO(TIEBitmap& bitmap);
    static std::unique_ptr<TLumivexIO> CreateForBitmap(TIEBitmap& bitmap);
    // Waits for the I/O threads. A derived class that overrides what they call must do so itself.
    virtual ~TLumivexIO();

    TIOParamsVals Params;
    std::atomic<bool> Aborting = false;  // may be set from a handler or another thread to stop the operation

    // Why the last operation failed, as its first failure told it: "The file is cut short". Empty when it succeeded,
    // was stopped, or failed without saying why.
    QString FailureReason() const;

    // Unless the bitmap is the component's own, each load and save returns at once and runs on a thread of its own.
    // Until that has finished, the stream, the bitmap and Params are the thread's.
    bool AsyncMode = false;
    bool StreamHeaders = false;      // TIFF, JPEG and PCX data in streams stands behind a header with its length
    bool AutoAdjustDPI = false;      // a load resamples the picture to equal resolutions in both directions
    bool FilteredAdjustDPI = false;  // with a filter
    QString ProxyAddress;
    QString ProxyUser;
    QString ProxyPassword;
    std::int64_t DownloadMaxSize = kDefaultDownloadMaxSize;        // in bytes
    int DownloadDeadline = int{kDefaultTransferDeadline.count()};  // in seconds, for the whole download

    TMsgLanguage MsgLanguage = msSystem;
    TFont PreviewFont;
    TIOPreviewsParams PreviewsParams;
    bool SimplifiedParamsDialogs = true;
    TIEDialogsMeasureUnit DialogsMeasureUnit = ieduInches;
    TResampleFilter PrintResampleFilter = rfFastLinear;
    bool PrintDialogResetsPrinter = true;
    TIOPrintPreviewParams PrintLayoutParams;
    TIETWainParams TWainParams;

    // An I/O thread fires these two through the attached view, on the view's thread; without a view that has a parent
    // it fires them itself.
    TIEProgressEvent OnProgress;
    std::function<void()> OnFinishWork;
    std::function<void(TIEBitmap& bitmap, bool& handled)> OnAcquireBitmap;
    std::function<void(QDialog& dialog)> OnIOPreview;  // before a parameters or print dialog is shown
    std::function<void(bool& handled)> OnDoPreviews;   // to replace the parameters dialog

    // Expires with the component, for those who point at it without owning it.
    std::weak_ptr<void> GetLifetime() const { return lifetime_; }

    // The bitmap

    // Null only after AttachBitmap(nullptr), or while the attached view shows nothing.
    TIEBitmap* GetIEBitmap() const { return attachment_.Bitmap(); }
    bool OwnsBitmap() const { return attachment_.OwnsBitmap(); }
    ImageHost* GetAttachedLumivex() const { return attachment_.View(); }
    TImage* GetAttachedTImage() const { return attachment_.Image(); }
    void AttachBitmap(TIEBitmap* bitmap);
    void SetAttachedLumivex(ImageHost* view);
    void SetAttachedTImage(TImage* image);
    virtual TBitmap* GetVclBitmap();

    // The attached view's, which SetBackground does not change.
    TColor GetBackground() const;
    void SetBackground(TColor color);
    bool GetNativePixelFormat() const { return Params.NativePixelFormat; }
    void SetNativePixelFormat(bool keep) { Params.NativePixelFormat = keep; }
    TIEBWConversion GetBWConversionMethod() const { return bwConversionMethod_; }
    void SetBWConversionMethod(TIEBWConversion method);

    // False without a bitmap, or when `formats` is not empty and does not hold the bitmap's.
    bool PrepareBitmap(TIEPixelFormats formats = {});
    // Shows a change of the bitmap in the attached view or image control.
    void Update();
    // Resamples the bitmap to equal resolutions in both directions.
    void AdjustDpi();

    // Loading and saving

    virtual void LoadFromFile(const QString& fileName);        // by the name's extension
    virtual void LoadFromFileDetect(const QString& fileName);  // by content, else by extension
    virtual void LoadFromFileFormat(const QString& fileName, TIEFileFormatId fileType);
    // http, https or ftp; by content. A transfer that fails throws ETransferError, which says why.
    void LoadFromUrl(const QString& url);
    virtual void LoadFromStream(TStream& stream);
    virtual void LoadFromStreamFormat(TStream& stream, TIEFileFormatId fileType);
    virtual void LoadFromBuffer(ByteView buffer, TIEFileFormatId fileType = kFormatUnknown);
    virtual void SaveToFile(const QString& fileName);
    virtual void SaveToStream(TStream& stream, TIEFileFormatId fileType);
    // Writes the picture as text that can be compiled into a program.
    virtual void SaveAsPascalConst(const QString& fileName, TIEFileFormatId fileType, SourceTextMode mode);

    // These fill Params without decoding the picture. They never throw: a failure leaves FileType 0.
    virtual void ReadParamsFromFile(const QString& fileName);
    virtual void ReadParamsFromFileFormat(const QString& fileName, TIEFileFormatId fileType);
    virtual void ReadParamsFromStream(TStream& stream);
    virtual void ReadParamsFromStreamFormat(TStream& stream, TIEFileFormatId fileType);
    virtual void ReadParamsFromBuffer(ByteView buffer, TIEFileFormatId fileType = kFormatUnknown);

    // Any cursor but kNoCaptureCursor draws the arrow into the picture.
    void CaptureScreen(TIECaptureSource source, int cursor);

    // Shows the parameters dialog; true when it was closed with OK.
    virtual bool DoPreviews(DialogPages pages);

    // Printing. Lengths are in inches. The caller begins and ends the print job; null means the default printer.

    void PrintImage(TCanvas* canvas, const PageLayout& layout);
    void PrintImageEx(TCanvas& canvas, const PrintPage& page, const PageLayout& layout);
    void PrintImagePosEx(TCanvas& canvas, Resolution device, const QRectF& area, double gamma);
    // Makes `bitmap` a picture of the printed page and its margins that fits into `limit`.
    void DrawPrintPreview(TBitmap& bitmap, QSize limit, const QPaintDevice* printer, const PageLayout& layout);
    // Shows a print dialog; true when it was closed with OK. A picture of a single pixel is not offered.
    bool ShowPrintPreview(PrintDialogKind kind, const QString& printJobTitle = {}, bool printAnnotations = false,
                          const QString& dialogCaption = {});

    // Format by format. The TIFF and GIF loads answer the number of frames, or -1 when they run on an I/O thread.

    int LoadFromFileTIFF(const QString& fileName) { return FrameCountAfter(LoadFile(fileName, kFormatTiff)); }
    int LoadFromStreamTIFF(TStream& stream) { return FrameCountAfter(LoadStream(stream, kFormatTiff)); }
    void SaveToFileTIFF(const QString& fileName) { SaveFile(fileName, kFormatTiff); }
    void SaveToStreamTIFF(TStream& stream) { SaveStream(stream, kFormatTiff); }
    int LoadFromFileGIF(const QString& fileName) { return FrameCountAfter(LoadFile(fileName, kFormatGif)); }
    int LoadFromStreamGIF(TStream& stream) { return FrameCountAfter(LoadStream(stream, kFormatGif)); }
    void SaveToFileGIF(const QString& fileName) { SaveFile(fileName, kFormatGif); }
    void SaveToStreamGIF(TStream& stream) { SaveStream(stream, kFormatGif); }
    void LoadFromFileJPEG(const QString& fileName) { LoadFile(fileName, kFormatJpeg); }
    void LoadFromStreamJPEG(TStream& stream) { LoadStream(stream, kFormatJpeg); }
    void SaveToFileJPEG(const QString& fileName) { SaveFile(fileName, kFormatJpeg); }
    void SaveToStreamJPEG(TStream& stream) { SaveStream(stream, kFormatJpeg); }
    void LoadFromFilePCX(const QString& fileName) { LoadFile(fileName, kFormatPcx); }
    void LoadFromStreamPCX(TStream& stream) { LoadStream(stream, kFormatPcx); }
    void SaveToFilePCX(const QString& fileName) { SaveFile(fileName, kFormatPcx); }
    void SaveToStreamPCX(TStream& stream) { SaveStream(stream, kFormatPcx); }
    void LoadFromFileBMP(const QString& fileName) { LoadFile(fileName, kFormatBmp); }
    void LoadFromStreamBMP(TStream& stream) { LoadStream(stream, kFormatBmp); }
    void SaveToFileBMP(const QString& fileName) { SaveFile(fileName, kFormatBmp); }
    void SaveToStreamBMP(TStream& stream) { SaveStream(stream, kFormatBmp); }
    void LoadFromFileICO(const QString& fileName) { LoadFile(fileName, kFormatIco); }
    void LoadFromStreamICO(TStream& stream) { LoadStream(stream, kFormatIco); }
    void SaveToFileICO(const QString& fileName) { SaveFile(fileName, kFormatIco); }
    void SaveToStreamICO(TStream& stream) { SaveStream(stream, kFormatIco); }
    void LoadFromFileCUR(const QString& fileName) { LoadFile(fileName, kFormatCur); }
    void LoadFromStreamCUR(TStream& stream) { LoadStream(stream, kFormatCur); }
    void LoadFromFilePNG(const QString& fileName) { LoadFile(fileName, kFormatPng); }
    void LoadFromStreamPNG(TStream& stream) { LoadStream(stream, kFormatPng); }
    void SaveToFilePNG(const QString& fileName) { SaveFile(fileName, kFormatPng); }
    void SaveToStreamPNG(TStream& stream) { SaveStream(stream, kFormatPng); }
    void LoadFromFileTGA(const QString& fileName) { LoadFile(fileName, kFormatTga); }
    void LoadFromStreamTGA(TStream& stream) { LoadStream(stream, kFormatTga); }
    void SaveToFileTGA(const QString& fileName) { SaveFile(fileName, kFormatTga); }
    void SaveToStreamTGA(TStream& stream) { SaveStream(stream, kFormatTga); }
    void LoadFromFilePXM(const QString& fileName) { LoadFile(fileName, kFormatPxm); }
    void LoadFromStreamPXM(TStream& stream) { LoadStream(stream, kFormatPxm); }
    void SaveToFilePXM(const QString& fileName) { SaveFile(fileName, kFormatPxm); }
    void SaveToStreamPXM(TStream& stream) { SaveStream(stream, kFormatPxm); }
    void LoadFromFileJP2(const QString& fileName) { LoadFile(fileName, kFormatJp2); }
    void LoadFromStreamJP2(TStream& stream) { LoadStream(stream, kFormatJp2); }
    void SaveToFileJP2(const QString& fileName) { SaveFile(fileName, kFormatJp2); }
    void SaveToStreamJP2(TStream& stream) { SaveStream(stream, kFormatJp2); }
    void LoadFromFileJ2K(const QString& fileName) { LoadFile(fileName, kFormatJ2k); }
    void LoadFromStreamJ2K(TStream& stream) { LoadStream(stream, kFormatJ2k); }
    void SaveToFileJ2K(const QString& fileName) { SaveFile(fileName, kFormatJ2k); }
    void SaveToStreamJ2K(TStream& stream) { SaveStream(stream, kFormatJ2k); }
    void LoadFromFileWBMP(const QString& fileName) { LoadFile(fileName, kFormatWbmp); }
    void LoadFromStreamWBMP(TStream& stream) { LoadStream(stream, kFormatWbmp); }
    void SaveToFileWBMP(const QString& fileName) { SaveFile(fileName, kFormatWbmp); }
    void SaveToStreamWBMP(TStream& stream) { SaveStream(stream, kFormatWbmp); }
    void SaveToFilePS(const QString& fileName) { SaveFile(fileName, kFormatPostScript); }
    void SaveToStreamPS(TStream& stream) { SaveStream(stream, kFormatPostScript); }
    void SaveToFilePDF(const QString& fileName) { SaveFile(fileName, kFormatPdf); }
    void SaveToStreamPDF(TStream& stream) { SaveStream(stream, kFormatPdf); }
    void LoadFromFileDCX(const QString& fileName) { LoadFile(fileName, kFormatDcx); }
    void LoadFromStreamDCX(TStream& stream) { LoadStream(stream, kFormatDcx); }
    void SaveToFileDCX(const QString& fileName) { SaveFile(fileName, kFormatDcx); }
    void SaveToStreamDCX(TStream& stream) { SaveStream(stream, kFormatDcx); }
    void LoadFromFileRAW(const QString& fileName) { LoadFile(fileName, kFormatCameraRaw); }
    void LoadFromStreamRAW(TStream& stream) { LoadStream(stream, kFormatCameraRaw); }
    void LoadFromFileRawBitmap(const QString& fileName);
    void LoadFromStreamRawBitmap(TStream& stream) { LoadStream(stream, kFormatRawBitmap); }
    void LoadFromFilePSD(const QString& fileName) { LoadFile(fileName, kFormatPsd); }
    void LoadFromStreamPSD(TStream& stream) { LoadStream(stream, kFormatPsd); }
    void SaveToFilePSD(const QString& fileName) { SaveFile(fileName, kFormatPsd); }
    void SaveToStreamPSD(TStream& stream) { SaveStream(stream, kFormatPsd); }
    void LoadFromFileDICOM(const QString& fileName) { LoadFile(fileName, kFormatDicom); }
    void LoadFromStreamDICOM(TStream& stream) { LoadStream(stream, kFormatDicom); }
    void LoadFromFileHDP(const QString& fileName) { LoadFile(fileName, kFormatHdPhoto); }
    void LoadFromStreamHDP(TStream& stream) { LoadStream(stream, kFormatHdPhoto); }
    void SaveToFileHDP(const QString& fileName) { SaveFile(fileName, kFormatHdPhoto); }
    void SaveToStreamHDP(TStream& stream) { SaveStream(stream, kFormatHdPhoto); }

    // Objects, layers or a project go into an attached view that can show them. Without one a file is flattened into
    // the bitmap, and a stream refused.
    void LoadViewFormatFromFile(const QString& fileName, TIEFileFormatId fileType);
    void LoadViewFormatFromStream(TStream& stream, TIEFileFormatId fileType);

    // Metafiles are rendered at `width` x `height`. A negative side follows the other in proportion, and two keep the
    // metafile's own size. `withAlpha` makes transparent what nothing was drawn on.

    void LoadFromMetafile(const TMetafile& metafile, int width = -1, int height = -1, bool withAlpha = true);
    void LoadFromFileMetafile(const QString& fileName, int width = -1, int height = -1, bool withAlpha = true);
    void LoadFromStreamMetafile(TStream& stream, int width = -1, int height = -1, bool withAlpha = true);

    // Video. A file stays open until it is closed or the next is opened. Opening answers the number of frames, or 0.

    int OpenAVIFile(const QString& fileName);
    void LoadFromAVI(int frameIndex);
    void CloseAVIFile();
    int OpenMediaFile(const QString& fileName);
    void LoadFromMediaFile(int frameIndex);
    void CloseMediaFile();
    bool IsMediaFileOpen() const;

    // Acquisition. The two companions are made at first use.

    virtual TIEWia& GetWia();
    // For live video, which the caller sets up and runs. It reports to the attached view.
    virtual TIEDirectShow& GetDShow();
    void UpdateDShowNotifyWindow();
    // A source hands over each picture here, and describes it in the parameters answered, if it was taken.
    virtual TIOParamsVals* ReceiveAcquiredBitmap(TIEBitmap& bitmap);
    virtual void DoAcquireBitmapEvent(TIEBitmap& bitmap, bool& handled);

    // I/O threads

    bool IsIoThread() const { return threads_.HasCurrentThread(); }
    // With `setAborting` the operations are told to stop, those that have not yet begun too.
    void WaitIoThreads(bool setAborting = false);

    virtual void DoProgress(int percent);
    // Reports 100 percent, then the end of the work.
    virtual void DoFinishWork();
    virtual void UpdateViewDpi();
    virtual void ResetAcquireState() { acquisitionCount_ = 0; }

protected:
    // Hands `call` to a new I/O thread if AsyncMode asks for that here; false when the caller is to go on itself.
    bool Reissue(std::function<void()> call);
    // Runs `operation` and then DoFinishWork, also when it throws, which counts as failure. False when it was reissued.
    bool Perform(const std::function<void()>& operation);
    // Clears Aborting and the reason, and answers a fresh record for a reader or writer, which may tell the reason.
    TIEProgressState BeginWork();
    // Marks the operation failed, for this reason unless an earlier failure in it told its own.
    void Fail(const QString& reason);
    // An operation that fails before it has begun, and one that also reports its end.
    void Refuse(const QString& reason);
    void FailAndFinish(const QString& reason);

private:
    // What an I/O thread needs to know of the view, which it may not ask.
    struct ViewFacts {
        std::atomic<TColor> Background = clBlack;
        std::atomic<bool> HasParent = false;
    };

    std::optional<QSize> PlatformBitmapSize() override;
    void ForwardDpi(Qt::Orientation axis, int dpi) override;
    ObjectProperties* AttachedObjects() override;
    void ViewBitmapChanged();
    void ForgetView();
    void FireOnViewThread(std::function<void()> event);

    bool LoadFile(const QString& fileName, TIEFileFormatId id);
    bool LoadStream(TStream& stream, TIEFileFormatId id);
    // As the first of the built-in formats that reads it.
    bool LoadFile(const QString& fileName, const std::vector<TIEFileFormatId>& candidates);
    bool LoadStream(TStream& stream, const std::vector<TIEFileFormatId>& candidates);
    void SaveFile(const QString& fileName, TIEFileFormatId id);
    void SaveStream(TStream& stream, TIEFileFormatId id);
    int FrameCountAfter(bool loaded) const { return loaded ? Params.ImageCount : -1; }

    // `fileName` is empty for a caller's stream.
    void LoadBuiltIn(const BuiltInFormat& format, TStream& stream, const QString& fileName);
    // A reader that refuses the stream as no file of its format hands it on to the next candidate. When none reads it,
    // the first refusal is told.
    void LoadFirstThatReads(std::span<const TIEFileFormatId> candidates, TStream& stream, const QString& fileName);
    void LoadRegistered(const TIEFileFormatInfo& info, TStream& stream, const QString& fileName);
    void LoadRegisteredFile(const TIEFileFormatInfo& info, const QString& fileName, bool catchReaderErrors);
    void LoadStreamByRegistry(TStream& stream, TIEFileFormatId id);
    void WriteImage(TIEFileFormatId id, TStream& stream, bool isFile);
    void ReadParams(TIEFileFormatId id, const std::function<TStream&()>& open);
    void ConvertTo24BitsUnlessBilevel();
    void LoadAviFile(const QString& fileName);
    void ReadAviFrame(int index);

    BitmapAttachment attachment_;
    BitmapChangeEntry viewWatch_ = BitmapChangeEntry::None;
    ViewFacts viewFacts_;
    TColor background_ = clBlack;
    std::unique_ptr<AviFile> aviFile_;
    std::unique_ptr<VideoFile> mediaFile_;
    std::unique_ptr<TIEWia> wia_;
    std::unique_ptr<TIEDirectShow> dshow_;
    int acquisitionCount_ = 0;
    TIEBWConversion bwConversionMethod_ = iebwThreshold;
    std::atomic<bool> cancelling_ = false;  // WaitIoThreads is waiting with `setAborting`
    AbortReason failureReason_;
    std::atomic<bool> viewDpiIsStale_ = false;
    std::shared_ptr<void> lifetime_ =
        std::make_shared<char>();  // tells posted events whether the component still lives
    IOThreadList threads_;
};

// The number of frames or pages, going by the name's extension.
int FileFrameCount(const QString& fileName);

}  // namespace qm
