// Small pictures and layers whose every pixel can be told from its neighbours.
#pragma once

#include <ostream>

#include "document/document.h"

namespace qm {

inline void PrintTo(const TRect& rect, std::ostream* out) {
    *out << '{' << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << '}';
}

// Red and green are the pixel's own coordinates, and blue names the picture.
inline TRGB ChartColor(int x, int y, int tag) {
    return {.B = std::uint8_t(tag), .G = std::uint8_t(y), .R = std::uint8_t(x)};
}

inline void DrawChart(TIEBitmap& bitmap, QSize size, int tag) {
    bitmap.Allocate(size.width(), size.height(), ie24RGB);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) bitmap.Row<TRGB>(y)[x] = ChartColor(x, y, tag);
    }
}

// Its tag is its index.
inline TIELayer& AddChartLayer(Document& document, const QRect& place) {
    const int index = document.AddLayer();
    TIELayer& layer = document.Layers[index];
    DrawChart(layer.GetBitmap(), place.size(), index);
    layer.SetPos(place.topLeft());
    document.SyncLayers();
    return layer;
}

inline Document ChartDocument(QSize size) {
    Document document;
    document.Background = clWhite;
    DrawChart(document.GetImage(), size, 0);
    document.SyncLayers();
    return document;
}

}  // namespace qm
