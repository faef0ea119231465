// Small pictures and a view without a window, for the tests of the processing component.
#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/bitmap_rows.h"
#include "imagecore/bitmap/color_words.h"
#include "imagecore/image_host.h"
#include "imagecore/mask/mask.h"

namespace qm::processing_test {

inline constexpr TRGB kBlack = GrayRGB(0);
inline constexpr TRGB kWhite = GrayRGB(255);
inline constexpr TRGB kRed = IEMakeRGB(255, 0, 0);

inline TIEBitmap Flat(int width, int height, int value, TIEPixelFormat format = ie24RGB) {
    TIEBitmap bitmap(width, height, format);
    bitmap.Fill(value);
    return bitmap;
}

inline TIEBitmap Noise(int width, int height, TIEPixelFormat format = ie24RGB) {
    TIEBitmap bitmap(width, height, format);
    std::minstd_rand random;
    for (int y = 0; y < height; ++y) std::generate_n(bitmap.GetScanLine(y), bitmap.GetRowLen(), std::ref(random));
    for (int i = 0; i < bitmap.GetPaletteLength(); ++i) bitmap.SetPaletteColor(i, IEMakeRGB(i, 255 - i, i * 7));
    return bitmap;
}

inline TIEBitmap RowOf(const std::vector<TRGB>& colors) {
    TIEBitmap bitmap(static_cast<int>(colors.size()), 1, ie24RGB);
    std::ranges::copy(colors, bitmap.Row<TRGB>(0));
    return bitmap;
}

// Row by row from the top.
inline std::vector<TRGB> ColorsOf(const TIEBitmap& bitmap) {
    const int width = bitmap.GetWidth();
    std::vector<TRGB> colors(width * bitmap.GetHeight());
    for (int y = 0; y < bitmap.GetHeight(); ++y) ReadRowRGB(bitmap, y, std::span(colors).subspan(y * width, width));
    return colors;
}

class FakeView : public ImageHost {
public:
    explicit FakeView(const TIEBitmap& picture, int layerCount = 1) : Layers(layerCount, picture) {
        Mask.AllocateBits(picture.GetWidth(), picture.GetHeight(), 1);
    }

    void MakeCurrent(int layer) {
        current_ = layer;
        CallBitmapChangeEvents();
    }

    TIEBitmap* GetIEBitmap() override { return &Layers[current_]; }
    TColor GetBackground() const override { return background_; }
    void SetBackground(TColor color) override { background_ = color; }
    int GetDpiX() const override { return dpi_.width(); }
    int GetDpiY() const override { return dpi_.height(); }
    void SetDPI(int dpiX, int dpiY) override { dpi_ = {dpiX, dpiY}; }
    void Update() override { ++Updates; }
    HostSelection GetHostSelection() override { return {&Mask, !Mask.IsEmpty()}; }
    int GetUndoLayerIndex() const override { return current_; }
    TIEBitmap* GetUndoLayerBitmap(int index) override { return &Layers[std::min<int>(index, Layers.size() - 1)]; }

    std::optional<HostSnapshot> TakeSnapshot(TIEUndoSource source, const HostSnapshot*) override {
        return source == ieusObjects ? std::optional(HostSnapshot{Objects}) : std::nullopt;
    }
    void RestoreSnapshot(TIEUndoSource, const HostSnapshot& snapshot) override { Objects = snapshot.Stream; }

    std::vector<TIEBitmap> Layers;
    TIEMask Mask;
    Bytes Objects;
    int Updates = 0;

private:
    int current_ = 0;
    TColor background_ = clWhite;
    QSize dpi_{96, 300};
};

}  // namespace qm::processing_test
