#include <algorithm>
#include <array>
#include <utility>

#include "formats/common/reading.h"
#include "formats/gif/gif_format.h"
#include "formats/gif/gif_frame_reader.h"
#include "imagecore/bitmap/staging.h"
#include "imagecore/color/black_white.h"

namespace qm::gif {
namespace {

constexpr int kMiddleGray = 128;

// The logical screen, on which the frames of an animation are drawn one after the other.
class Screen {
public:
    Screen(QSize size, TRGB background) : bounds_(QPoint(), size), background_(ToColor(background)) {
        AllocateImage(canvas_, size, ie24RGB);
        BeginAlphaChannel(canvas_);
        Erase(bounds_);
    }

    void Draw(const Frame& frame, ByteView indexes, std::span<const TRGB> colors) {
        DisposeOfLastFrame();
        lastArea_ = frame.Area & bounds_;
        lastDisposal_ = frame.Control.Disposal;
        if (lastArea_.isEmpty()) return;
        if (lastDisposal_ == TIEGifDisposal::RestorePrevious) SaveLastArea();

        const int transparentIndex = frame.Control.IsTransparent ? frame.Control.TransparentIndex : -1;
        for (int y = 0; y < lastArea_.height(); ++y, indexes = indexes.subspan(frame.Area.width())) {
            TRGB* pixels = canvas_.Row<TRGB>(lastArea_.y() + y) + lastArea_.x();
            std::uint8_t* opacity = Alpha().GetScanLine(lastArea_.y() + y) + lastArea_.x();
            for (int x = 0; x < lastArea_.width(); ++x) {
                if (indexes[x] == transparentIndex) continue;
                pixels[x] = indexes[x] < colors.size() ? colors[indexes[x]] : TRGB{};
                opacity[x] = 255;
            }
        }
    }

    TIEBitmap TakePicture() {
        Alpha().Full = false;
        return std::move(canvas_);
    }

private:
    TIEBitmap& Alpha() { return *canvas_.GetAlphaChannel(); }

    void Erase(QRect area) {
        canvas_.FillRect(area.left(), area.top(), area.right(), area.bottom(), background_);
        Alpha().FillRect(area.left(), area.top(), area.right(), area.bottom(), 0);
    }

    static void CopyArea(TIEBitmap& source, QRect area, TIEBitmap& dest, QPoint to) {
        const auto copy = [&](const TIEBitmap& from, TIEBitmap& into) {
            from.CopyRectTo(into, area.x(), area.y(), to.x(), to.y(), area.width(), area.height());
        };
        copy(source, dest);
        copy(*source.GetAlphaChannel(), *dest.GetAlphaChannel());
    }

    // Its share of the load is taken for the largest area to be restored (ScreenShares).
    void SaveLastArea() {
        saved_.RemoveAlphaChannel();
        saved_.AllocateOrThrow(lastArea_.width(), lastArea_.height(), ie24RGB);
        CopyArea(canvas_, lastArea_, saved_, {0, 0});
    }

    void DisposeOfLastFrame() {
        if (lastArea_.isEmpty()) return;
        if (lastDisposal_ == TIEGifDisposal::RestoreBackground) Erase(lastArea_);
        if (lastDisposal_ == TIEGifDisposal::RestorePrevious) {
            CopyArea(saved_, QRect(QPoint(), lastArea_.size()), canvas_, lastArea_.topLeft());
        }
    }

    QRect bounds_;
    TColor background_;
    TIEBitmap canvas_;
    TIEBitmap saved_;  // what lay under the last frame
    QRect lastArea_;
    TIEGifDisposal lastDisposal_ = TIEGifDisposal::Unspecified;
};

// The logical screen, or more where a frame is larger than that.
QSize ScreenSizeFor(const Layout& layout, std::span<const Frame> frames) {
    QSize size = layout.ScreenSize;
    for (const Frame& frame : frames) size = size.expandedTo(frame.Area.size());
    RequirePlausibleSize(size, layout.TrailerPosition, kMaxPixelsPerByte);
    return size;
}

// A dozen bytes can claim a whole screen, and a small file can do so over and over.
void RequirePlausibleFrames(const Layout& layout, std::span<const Frame> frames) {
    double pixels = 0;
    for (const Frame& frame : frames) pixels += static_cast<double>(frame.Area.width()) * frame.Area.height();
    RequirePlausiblePixelCount(pixels, layout.TrailerPosition, kMaxPixelsPerByte);
}

// Beside the screen and its alpha channel: the indexes of the largest frame and what lay under that frame when it is
// to be restored, and a palette picture of the whole screen when the result keeps the file's colours.
std::array<LoadBudget::Share, 2> ScreenShares(QSize size, std::span<const Frame> frames, const TIOParamsVals& params) {
    const QString what = QString("The screen of %1 x %2 pixels").arg(size.width()).arg(size.height());
    ReservePicture(size, ie24RGB, true, what);
    const auto areaOf = [](const Frame& frame) {
        return static_cast<double>(frame.Area.width()) * frame.Area.height();
    };
    double indexBytes = 0;
    double savedBytes = 0;
    for (const Frame& frame : frames) {
        indexBytes = std::max(indexBytes, areaOf(frame));
        if (frame.Control.Disposal == TIEGifDisposal::RestorePrevious) {
            constexpr int kSavedBytesPerPixel = 4;  // colours and opacity
            savedBytes = std::max(savedBytes, areaOf(frame) * kSavedBytesPerPixel);
        }
    }
    const double paletteBytes = params.NativePixelFormat ? static_cast<double>(size.width()) * size.height() : 0;
    LoadBudget& budget = LoadBudget::Current();
    return {budget.Take(LoadPart::Decoding, indexBytes, what),
            budget.Take(LoadPart::Frames, savedBytes + paletteBytes, what)};
}

void Compose(FrameReader& reader, std::span<const Frame> frames, TIEBitmap& bitmap, TIOParamsVals& params,
             TIEProgressState& progress) {
    const Layout& layout = reader.GetLayout();
    RequirePlausibleFrames(layout, frames);
    const QSize size = ScreenSizeFor(layout, frames);
    const auto shares = ScreenShares(size, frames, params);
    Screen screen(size, params.GIFBackground);
    for (int i = 0; i < std::ssize(frames); ++i) {
        screen.Draw(frames[i], reader.ReadIndexes(frames[i]), layout.ColorsOf(frames[i]));
        progress.Report(100 * std::int64_t{i} / reader.FrameCount());
        if (progress.Aborted()) return;
    }

    // The result is a whole screen, which replaces the one before it.
    reader.Describe(frames.back());
    params.GIFDisposalMethod = TIEGifDisposal::RestoreBackground;
    params.GIFXPos = 0;
    params.GIFYPos = 0;
    // Frames of tables of their own leave more colours on the screen than the last table counts.
    const auto& lastColors = layout.ColorsOf(frames.back());
    if (!std::ranges::all_of(frames, [&](const Frame& frame) { return layout.ColorsOf(frame) == lastColors; })) {
        params.BitsPerSample = 8;
    }

    ReplacePicture(bitmap, screen.TakePicture());
    params.SetImageSize(bitmap.GetSize());
    if (std::ranges::all_of(frames, [&](const Frame& frame) { return reader.IsBlackAndWhite(frame); })) {
        IEThresholdTo1Bit(bitmap, kMiddleGray);
    } else if (params.NativePixelFormat) {
        bitmap.PaletteColors = kPaletteEntries;
        bitmap.SetPixelFormat(ie8p);
    }
}

}  // namespace
}  // namespace qm::gif

namespace qm {

void GifReadComposedImage(TStream& stream, TIEBitmap& bitmap, TIOParamsVals& params, TIEProgressState& progress) {
    progress.Report(0);
    AbortOnFailure(progress, [&] {
        gif::FrameReader reader(stream, params);
        const std::span frames = reader.GetLayout().Frames;
        if (frames.empty()) {
            return progress.Abort(reader.GetLayout().EndsInsideABlock ? kCutShort : "The file holds no image");
        }
        if (params.GIFImageIndex >= reader.FrameCount()) return;  // the caller sees the count
        const auto shown = frames.first(std::clamp(params.GIFImageIndex, 0, reader.FrameCount() - 1) + 1);
        if (frames.size() == 1) {
            reader.Describe(frames.front());
            reader.ReadBitmap(frames.front(), bitmap, progress);
        } else {
            gif::Compose(reader, shown, bitmap, params, progress);
        }
        // What was there is in the bitmap.
        if (std::ranges::any_of(shown, &gif::Frame::IsCut)) progress.Abort(kCutShort);
    });
}

}  // namespace qm
