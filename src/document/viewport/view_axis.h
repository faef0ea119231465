// One direction of a zoomed and scrolled picture: where it lies in the client area, and which pixel shows where.
#pragma once

namespace qm {

// Three rulers meet here. Bitmap pixels are the picture's own, zoomed pixels are those times the zoom, and client
// pixels are zoomed pixels less the origin plus the offset.
struct ViewAxis {
    // Conversions saturate here, which leaves their results room to be added and subtracted.
    static constexpr int kFarthest = 1 << 29;

    // Chosen by the owner.
    double Zoom = 100.0;  // percent
    int ImageSize = 0;
    int ClientSize = 0;
    int ControlSize = 0;  // the client size plus border and scroll bar
    int Origin = 0;       // the zoomed pixel that is shown at Offset

    // Derived by Place.
    int ZoomedSize = 0;
    int Offset = 0;    // client position of the picture
    int DrawSize = 0;  // client pixels that the picture covers
    int VisibleStart = 0;
    int VisibleSize = 0;  // bitmap pixels shown, from VisibleStart on
    int DrawnSize = 0;    // client pixels that those take when each is shown whole

    double ZoomRatio() const { return Zoom / 100.0; }
    double InvZoomRatio() const { return 100.0 / Zoom; }

    void Place(bool center);

    // The first zoomed pixel of the bitmap pixel that `zoomed` lies in. Scrolling shows whole bitmap pixels only.
    int SnapToPixel(int zoomed) const;

    // Both answer points outside the picture too.
    int ScreenToBitmap(int client) const;
    int BitmapToScreen(int bitmap) const;

    // BitmapToScreen, corrected by one pixel where it would not convert back.
    int AlignedToScreen(int bitmap) const;

    // A bitmap length in zoomed pixels, truncated.
    int Zoomed(double length) const;

    // The origin, not yet limited, that keeps the middle of the client area in place at another zoom.
    int OriginKeepingCenter(double newZoom) const;

    bool operator==(const ViewAxis&) const = default;

private:
    bool IsShown() const { return DrawnSize > 0 && ImageSize > 0; }
    int BitmapPixelAt(int zoomed) const;
    int FirstZoomedPixelOf(int bitmap) const;
    void UpdateVisibleRange();
};

}  // namespace qm
