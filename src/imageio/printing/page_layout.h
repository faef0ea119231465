// Where on a page a picture is printed, and how large. Lengths are in inches.
#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSize>
#include <cstdint>

#include "imageio/print_layout_params.h"

class QPaintDevice;

namespace qm {

// In pixels per inch.
struct Resolution {
    int DpiX = 0;
    int DpiY = 0;
};

// The part of the sheet that a device can print on.
struct PrintPage {
    Resolution Device;
    QSizeF Size;

    static PrintPage Of(QSize pixels, Resolution resolution);
    static PrintPage Of(const QPaintDevice& device);
};

// Along one axis: at the left or top, in the middle, at the right or bottom.
enum class PagePlace : std::uint8_t { Start, Center, End };

struct PageLayout {
    QMarginsF Margins{1, 1, 1, 1};
    PagePlace VerticalPlace = PagePlace::Center;
    PagePlace HorizontalPlace = PagePlace::Center;
    TIEPrintSizeMode SizeMode = TIEPrintSizeMode::FitToPage;
    QSizeF SpecifiedSize{};
    double GammaValue = 1.0;
};

// A picture with a resolution of 1 or less is taken to have the device's. The result may overhang the page, and is
// empty when the margins leave no room to fit or stretch the picture into.
QRectF PlacePicture(QSize pixels, Resolution picture, const PrintPage& page, const PageLayout& layout);

}  // namespace qm
