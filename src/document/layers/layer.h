// One picture of a document, with where and how it is shown over the canvas.
#pragma once

#include <QPoint>
#include <QString>
#include <QUuid>
#include <array>
#include <memory>
#include <optional>

#include "imagecore/bitmap/bitmap.h"
#include "imagecore/bitmap/blend.h"
#include "imagecore/resample/resample_filter.h"
#include "platform/bytes.h"
#include "platform/rect.h"

namespace qm {

class TStream;

enum class LensShape : std::uint8_t { Rectangle, Ellipse };
enum class LensSource : std::uint8_t { Canvas, Composition };

// What one layer can take over from another. Positions and sizes are in pixels of the canvas, which is layer 0.
struct LayerProperties {
    int PosX = 0;
    int PosY = 0;
    int Width = 0;  // as displayed; 0 stands for the bitmap's own
    int Height = 0;

    bool Visible = true;
    bool VisibleBox = true;
    bool Selectable = true;
    bool Locked = false;      // against the mouse
    bool Cropped = false;     // to the canvas
    bool IsMask = false;      // of the layer below
    bool DimOutside = false;  // while it is the current layer
    int Transparency = 255;   // 0 is invisible
    TIEBlendOperation Operation{};

    bool Magnify = false;
    double MagnifyRate = 2.0;
    LensShape MagnifyShape = LensShape::Rectangle;
    LensSource MagnifySource = LensSource::Composition;

    TResampleFilter ResampleFilter = rfNone;
    bool UseResampleFilter = false;  // in place of the view's zoom filter

    QString Name;
    Bytes UserData;
};

// Where a layer lies in a client area.
struct LayerPlacement {
    TRect ClientAreaBox;
    TRect DrawRect;                          // the box, less what cropping hides
    TRect DrawSourceRect;                    // the part of the bitmap that DrawRect shows
    std::array<QPoint, 4> RotatedCorners{};  // clockwise from the upper left; only of a rotated layer
    // The canvas pixel of the drawn picture's corner, where its pixels are the canvas's size; a stretched layer's
    // picture has none, and is drawn stretched from DrawSourceRect over DrawRect.
    std::optional<QPoint> PicturePosition;
};

// Its placement is the one in the view that shows it, which keeps it up to date.
class TIELayer : public LayerProperties, public LayerPlacement {
public:
    // With an empty bitmap.
    TIELayer();
    explicit TIELayer(std::unique_ptr<TIEBitmap> bitmap);

    QUuid GUID = QUuid::createUuid();
    double Rotate = 0.0;         // degrees, counter-clockwise; written through SetRotation
    double RotateCenterX = 0.5;  // a fraction of the display width
    double RotateCenterY = 0.5;

    // The bitmap's alpha combined with the mask layer above, kept from one composition to the next.
    std::unique_ptr<TIEBitmap> MaskAlphaCache;

    TIEBitmap& GetBitmap() { return *bitmap_; }
    const TIEBitmap& GetBitmap() const { return *bitmap_; }
    bool OwnsBitmap() const { return ownedBitmap_ != nullptr; }

    // Shows a bitmap that stays the caller's; null gives the layer a new, empty one of its own.
    void SetExternalBitmap(TIEBitmap* bitmap);

    // As displayed.
    int GetWidth() const;
    int GetHeight() const;
    QSize GetSize() const { return {GetWidth(), GetHeight()}; }
    bool HasDisplaySize() const { return Width != 0 || Height != 0; }

    QPoint GetPos() const { return {PosX, PosY}; }
    void SetPos(QPoint position);

    // Whole turns are stored as 0.
    void SetRotation(double degrees);
    bool IsRotated() const { return Rotate != 0.0; }

    TResampleFilter FilterOr(TResampleFilter viewFilter) const {
        return UseResampleFilter ? ResampleFilter : viewFilter;
    }

    // Keeps the bitmap, the identity, the name and the resample filter.
    void SetDefaults();
    // Takes the properties and the picture, but neither the identity nor the rotation.
    void CopyFrom(const TIELayer& source);

    // The record that undo keeps: int32 length, 16 bytes of GUID, the properties, and optionally the picture.
    // User data is no part of it.
    void SaveToStream(TStream& stream, bool withBitmap) const;
    void LoadFromStream(TStream& stream);

private:
    std::unique_ptr<TIEBitmap> ownedBitmap_;
    TIEBitmap* bitmap_;
};

}  // namespace qm
