// Every operation that keeps its own undo step, on every pixel format, with and without alpha, on pictures down to a
// single pixel: the step is one entry, and one undo gives back the picture as it was.
#include <gmock/gmock.h>

#include <QObject>
#include <sstream>

#include "imagecore/bitmap/bitmap_equality.h"
#include "imagecore/processing/lumivex_proc.h"
#include "imagecore/processing/processing_fixtures.h"

namespace qm::processing_test {
namespace {

// Valid values in every format (random floats would hold NaNs), and an alpha channel that is clear along the first row
// and column wherever there is more than one, so that cropping to the opaque area has work to do.
TIEBitmap Sample(QSize size, TIEPixelFormat format, bool withAlpha) {
    TIEBitmap bitmap = Noise(size.width(), size.height(), format);
    if (format == ie32f) {
        for (int y = 0; y < size.height(); ++y) {
            float* row = bitmap.Row<float>(y);
            for (int x = 0; x < size.width(); ++x) row[x] = static_cast<float>((x * 7 + y * 13) % 17) / 16;
        }
    }
    if (!withAlpha) return bitmap;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool edge = (x == 0 && size.width() > 1) || (y == 0 && size.height() > 1);
            bitmap.SetAlphaPixel(x, y, edge ? 0 : 30 + (x * 37 + y * 61) % 220);
        }
    }
    return bitmap;
}

struct Operation {
    const char* Name;
    std::function<void(TLumivexProc&, QSize)> Run;
};

const Operation kOperations[] = {
    {"ConvertToGray", [](auto& proc, QSize) { proc.ConvertToGray(); }},
    {"Blur", [](auto& proc, QSize) { proc.Blur(1.5); }},
    {"Minimum", [](auto& proc, QSize) { proc.Minimum(1); }},
    {"Fill", [](auto& proc, QSize) { proc.Fill(kRed); }},
    {"ConvertTo 2 by dither", [](auto& proc, QSize) { proc.ConvertTo(2); }},
    {"ConvertTo 2 by threshold", [](auto& proc, QSize) { proc.ConvertTo(2, true); }},
    {"ConvertTo 256", [](auto& proc, QSize) { proc.ConvertTo(256); }},
    {"ConvertTo 2000", [](auto& proc, QSize) { proc.ConvertTo(2000); }},
    {"ConvertToPalette 2",
     [](auto& proc, QSize) {
         std::array<TRGB, 2> palette{};
         proc.ConvertToPalette(2, palette);
     }},
    {"ConvertToPalette 16",
     [](auto& proc, QSize) {
         std::array<TRGB, 16> palette{};
         proc.ConvertToPalette(16, palette);
     }},
    {"AddSoftShadow", [](auto& proc, QSize) { proc.AddSoftShadow(2, 1, 1, true, clBlack, 100); }},
    {"AddSoftShadow in place", [](auto& proc, QSize) { proc.AddSoftShadow(2, 1, 1, false, clBlue, 60); }},
    {"Crop", [](auto& proc, QSize size) { proc.Crop(0, 0, (size.width() - 1) / 2, (size.height() - 1) / 2); }},
    {"CropToOpaqueArea", [](auto& proc, QSize) { proc.CropToOpaqueArea(); }},
    {"Clear", [](auto& proc, QSize) { proc.Clear(); }},
    {"Resample none", [](auto& proc, QSize size) { proc.Resample(size.width() * 2, size.height() + 1); }},
    {"Resample triangle", [](auto& proc, QSize) { proc.Resample(-1, 3, rfTriangle); }},
    {"Resample bicubic", [](auto& proc, QSize) { proc.Resample(3, 2, rfBicubic); }},
    {"Resample fast linear", [](auto& proc, QSize) { proc.Resample(2, 5, rfFastLinear); }},
    {"Resample projection", [](auto& proc, QSize) { proc.Resample(4, 0, rfProjectWB); }},
    {"ImageResize larger",
     [](auto& proc, QSize size) { proc.ImageResize(size.width() + 2, size.height() + 1, 1, 1, 0); }},
    {"ImageResize smaller",
     [](auto& proc, QSize size) { proc.ImageResize(std::max(size.width() - 1, 1), size.height(), 2, 2); }},
    {"ImageResize to 1 x 1", [](auto& proc, QSize) { proc.ImageResize(1, 1); }},
    {"Rotate 90", [](auto& proc, QSize) { proc.Rotate(90); }},
    {"Rotate 30 smoothly", [](auto& proc, QSize) { proc.Rotate(30, true, ierBicubic); }},
    {"Rotate -45", [](auto& proc, QSize) { proc.Rotate(-45, false, ierFast, clRed); }},
    {"PasteFromClipboard", [](auto& proc, QSize) { proc.PasteFromClipboard(); }},
};

constexpr QSize kSizes[] = {{1, 1}, {1, 6}, {6, 1}, {5, 4}};

struct Case {
    const Operation& Step;
    TIEPixelFormat Format;
    bool WithAlpha;
    QSize Size;
    bool OnSelection;  // of a view, its top left quarter

    std::string Describe() const {
        std::ostringstream out;
        out << Step.Name << ", format " << int{Format} << (WithAlpha ? " with alpha" : "") << ", " << Size.width()
            << " x " << Size.height() << (OnSelection ? ", part selected" : "");
        return out.str();
    }
};

// The step before the operation is an image entry of another picture; an operation that took two entries, or none, or
// pushed that one out at the limit, gives it back at the wrong time or not at all.
std::vector<std::string> UndoFaults(const Case& test) {
    std::vector<std::string> faults;
    const auto fault = [&](const char* what) { faults.push_back(test.Describe() + ": " + what); };

    const TIEBitmap earlier = Sample({2, 3}, ie24RGB, true);
    const TIEBitmap before = Sample(test.Size, test.Format, test.WithAlpha);
    QObject owner;
    TLumivexProc proc(&owner);
    FakeView view(before);
    if (test.OnSelection) {
        proc.SetAttachedLumivex(&view);
        for (int y = 0; y <= (test.Size.height() - 1) / 2; ++y) {
            for (int x = 0; x <= (test.Size.width() - 1) / 2; ++x) view.Mask.SetPixel(x, y, 1);
        }
    }
    proc.UndoLimit = 2;
    TIEBitmap& picture = *proc.GetBitmap();
    picture = earlier;
    proc.SaveUndo();
    picture = before;
    int announced = 0;
    proc.OnSaveUndo = [&](TIEUndoSource) { ++announced; };

    test.Step.Run(proc, test.Size);
    const TIEBitmap after = picture;
    const int entries = proc.UndoCount() - 1;
    const bool changed = !IEBitmapsEqual(after, before);
    if (changed ? entries != 1 : entries > 1) fault(entries < 1 ? "no undo entry" : "more than one undo entry");
    if (announced != entries) fault("announces other entries than it keeps");
    if (entries < 1) return faults;

    proc.Undo(true);
    if (!IEBitmapsEqual(picture, before)) fault("undo gives back another picture");
    proc.Redo();
    if (!IEBitmapsEqual(picture, after)) fault("redo gives back another picture");
    proc.Undo();
    proc.ClearLastUndo();
    proc.Undo();
    if (proc.UndoCount() != 1 || !IEBitmapsEqual(picture, earlier)) fault("the step before is lost");
    return faults;
}

TEST(ProcUndoMatrix, EveryStepTakesBackExactlyItself) {
    TIEBitmap pasted = Sample({3, 2}, ieRGB48, true);
    ASSERT_TRUE(TLumivexProc(pasted).CopyToClipboard(true));
    std::vector<std::string> faults;
    for (const Operation& operation : kOperations) {
        for (int format = ie1g; format <= ie32RGB; ++format) {
            for (const bool withAlpha : {false, true}) {
                for (const QSize size : kSizes) {
                    for (const bool onSelection : {false, true}) {
                        const Case test{operation, static_cast<TIEPixelFormat>(format), withAlpha, size, onSelection};
                        std::ranges::move(UndoFaults(test), std::back_inserter(faults));
                    }
                }
            }
        }
    }
    std::string listed;
    for (const std::string& fault : faults) listed += fault + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << listed;
}

// The entry is taken before the conversion, but only when there is to be one.
TEST(ProcUndoMatrix, PictureThatNoAllowedFormatTakesIsLeftWithoutAnEntry) {
    QObject owner;
    TLumivexProc proc(&owner);
    const TIEBitmap before = Sample({5, 4}, ieRGB48, true);
    *proc.GetBitmap() = before;
    proc.AutoConvertFormat = false;
    proc.ConvertTo(256);
    EXPECT_FALSE(proc.CanUndo());
    EXPECT_TRUE(IEBitmapsEqual(*proc.GetBitmap(), before));
}

}  // namespace
}  // namespace qm::processing_test
