// Draws the layers of a document over one another, for a view or into a flat picture.
#pragma once

#include <functional>

#include "document/document.h"
#include "document/viewport/viewport.h"

namespace qm {

struct CompositionOptions {
    TResampleFilter ZoomFilter = rfNone;
    bool Unfiltered = false;  // leaves out the layers' own filters too
    bool EnableAlphaChannel = true;
    bool SolidBackground = false;  // PaintBackground paints one colour
    bool ResizeLenses = true;      // a lens's bitmap follows its display size

    // Called first, unless the lowest layer hides all of the destination.
    std::function<void()> PaintBackground;
    std::function<void(int layer)> AfterLayer;
};

// `dest` is an ie24RGB bitmap whose pixels are the viewport's client pixels. False when there is nothing to show,
// not even a background: the canvas is empty, or the image and its alpha differ in size.
bool ComposeLayers(Document& document, const Viewport& viewport, TIEBitmap& dest, const CompositionOptions& options);

// The union of the canvas and the uncropped layers, in canvas pixels; it always holds their origin. Throws
// EOutOfMemory when they lie absurdly far apart.
TRect FlatExtent(const LayerStack& layers);

// Gives `dest` the size of the union of the canvas and the uncropped layers, with new area in the background colour.
// Answers the viewport that shows them there at 100 %. Throws EOutOfMemory when they lie absurdly far apart.
Viewport PrepareFlatPicture(Document& document, TIEBitmap& dest);

// The two above in one.
void DrawLayersTo(Document& document, TIEBitmap& dest, const CompositionOptions& options = {});

// Leaves one layer, which shows `flat`.
void ReplaceLayersBy(Document& document, const TIEBitmap& flat);

}  // namespace qm
