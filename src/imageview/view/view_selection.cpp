// The image view's operations on its selection.
#include "imagecore/bitmap/platform_bitmaps.h"
#include "imagecore/image_control.h"
#include "imageview/view/lumivex_view.h"

namespace qm {
namespace {

void ForEachSelectedPixel(const TIEMask& mask, TIEBitmap& bitmap, auto change) {
    for (int y = mask.BoxY1; y <= mask.BoxY2; ++y) {
        std::uint8_t* row = bitmap.GetScanLine(y);
        for (int x = mask.BoxX1; x <= mask.BoxX2; ++x) {
            if (mask.IsPointInside(x, y)) change(row, x);
        }
    }
}

}  // namespace

AreaSelection& TLumivexView::GetSelection() {
    document_.Selection.SetImageSize(document_.GetImage().GetSize());
    return document_.Selection;
}

QPoint TLumivexView::ToLayerPoint(int x, int y) const {
    return SelectionBase == iesbBitmap ? QPoint(x, y) : ClientToLayer(viewport_, document_.Layers.Current(), {x, y});
}

void TLumivexView::SelectRect(int x1, int y1, int x2, int y2, SelectMode mode, RectConstraints constraints) {
    const QPoint first = ToLayerPoint(x1, y1);
    const QPoint second = ToLayerPoint(x2, y2);
    GetSelection().SelectRect({first.x(), first.y(), second.x(), second.y()}, mode, constraints);
    viewport()->update();
}

void TLumivexView::Select(int x1, int y1, int x2, int y2, SelectMode mode) {
    SelectRect(x1, y1, x2, y2, mode);
    UpdateMaskFromPolygons();
}

void TLumivexView::AddSelPoint(int x, int y) {
    if (SelectionBase == iesbBitmap) {
        GetSelection().AddPoint({x, y});
    } else {
        GetSelection().AddPointInside(ToLayerPoint(x, y));
    }
    viewport()->update();
}

void TLumivexView::EndSelPolygon() {
    document_.Selection.Polygon.AddSeparator();
}

void TLumivexView::UpdateMaskFromPolygons() {
    GetSelection().UpdateMaskFromPolygons();
    Update();
}

void TLumivexView::EndPolygonSelection(bool additive, bool close) {
    AreaSelection& selection = GetSelection();
    const std::vector<QPoint>& points = selection.Polygon.Points;
    while (close && points.size() > 1 && points.back() == points[points.size() - 2])
        selection.Polygon.RemoveLastPoint();
    selection.Activity = SelectionActivity::None;
    selection.RebuildMask(additive ? SelectMode::Add : SelectMode::Replace);
    Update();
    Fire(OnSelectionChange);
}

void TLumivexView::SelectMagicWand(int x, int y, bool add) {
    GetSelection().SelectMagicWand(document_.GetImage(), ToLayerPoint(x, y),
                                   add ? SelectMode::Add : SelectMode::Replace, MagicWandTolerance, MagicWandDilate);
    Update();
}

void TLumivexView::Deselect() {
    document_.Selection.Clear();
    RestoreCursor();
    Update();
}

void TLumivexView::InvertSelection() {
    GetSelection().Invert();
    Update();
}

void TLumivexView::MoveSelectionBy(int dx, int dy) {
    GetSelection().MoveBy({dx, dy}, selectionOptions_.Has(iesoCutBorders));
    Update();
}

void TLumivexView::ZoomToSelection() {
    if (!HasSelection()) return;
    const TRect bounds = document_.Selection.GetBounds();
    if (bounds.Left < 0 || bounds.Top < 0 || bounds.Width() < 1 || bounds.Height() < 1) return;
    const TRect onCanvas = ClientBoxOf(Viewport::ActualSize(document_.GetCanvasSize()), GetCurrentLayer(),
                                       {bounds.Left, bounds.Top, bounds.Right + 1, bounds.Bottom + 1});
    const QPoint corner = onCanvas.TopLeft();
    const QSize size = onCanvas.Size().expandedTo({1, 1});
    Deselect();

    double zoom =
        std::min(viewport_.X.ControlSize * 100.0 / size.width(), viewport_.Y.ControlSize * 100.0 / size.height());
    Fire(OnZoomIn, zoom);
    SetZoom(zoom);
    const auto centering = [](const ViewAxis& axis, int start, int length) {
        return axis.Zoomed(start) - (axis.ClientSize - axis.Zoomed(length)) / 2;
    };
    SetViewXY(centering(viewport_.X, corner.x(), size.width()), centering(viewport_.Y, corner.y(), size.height()));
}

void TLumivexView::ShowSelection() {
    document_.Selection.Polygon.Visible = true;
    Invalidate();
}

void TLumivexView::HideSelection() {
    document_.Selection.Polygon.Visible = false;
    Invalidate();
}

TIESelPolygon& TLumivexView::NewSelPolygon(TColor colorA, TColor colorB, bool sizeable, bool animated) {
    const TIESelPolygon polygon{.AntColorA = colorA, .AntColorB = colorB, .Animated = animated, .Sizeable = sizeable};
    return *extraPolygons_.emplace_back(std::make_unique<TIESelPolygon>(polygon));
}

void TLumivexView::SetSelectionOptions(TIESelectionOptions options) {
    selectionOptions_ = options;
    document_.Selection.Polygon.Animated = options.Has(iesoAnimated);
    document_.Selection.Polygon.Sizeable = options.Has(iesoSizeable);
    Update();
}

void TLumivexView::SetSelectionIntensity(int intensity) {
    document_.Selection.SetIntensity(intensity);
}

void TLumivexView::SetAntColorA(TColor color) {
    document_.Selection.Polygon.AntColorA = color;
}

void TLumivexView::SetAntColorB(TColor color) {
    document_.Selection.Polygon.AntColorB = color;
}

void TLumivexView::CopySelectedArea(TIEBitmap& dest) {
    AreaSelection& selection = GetSelection();
    if (!selection.IsMaskCurrent() && !selection.IsDrawingPolygon()) selection.RebuildMask();
    if (selection.Mask.IsEmpty()) return dest.Assign(document_.GetImage());
    document_.GetImage().CopySelectionToFilled(dest, selection.Mask, ColorToRGB(GetBackground()));
}

void TLumivexView::CopySelectionTo(TLumivexView& dest) {
    TIEBitmap copy;
    CopySelectedArea(copy);
    dest.GetIEBitmap()->Assign(copy);
    dest.TakeLookOf(*this);
}

void TLumivexView::CopySelectionTo(TBitmap& dest) {
    TIEBitmap copy;
    CopySelectedArea(copy);
    IECopyTBitmap(copy.GetTBitmap(), dest);
}

void TLumivexView::CopySelectionTo(TImage& dest) {
    CopySelectionTo(dest.Bitmap);
    dest.Modified();
}

void TLumivexView::SetAlphaInSelection(int alpha) {
    const TIEMask& mask = GetSelection().Mask;
    TIEBitmap& channel = *GetAlphaChannel();
    if (mask.IsEmpty()) {
        channel.Fill(alpha);
    } else {
        ForEachSelectedPixel(mask, channel, [alpha](std::uint8_t* row, int x) { row[x] = alpha; });
        if (alpha < 255) channel.Full = false;
    }
    Update();
}

void TLumivexView::FillSelection(TRGB color) {
    if (document_.GetImage().GetPixelFormat() != ie24RGB) return;
    ForEachSelectedPixel(GetSelection().Mask, document_.GetImage(),
                         [color](std::uint8_t* row, int x) { reinterpret_cast<TRGB*>(row)[x] = color; });
    Update();
}

void TLumivexView::SaveSelectionToStream(TStream& stream) {
    GetSelection().SaveToStream(stream, GetCurrentLayer().GetPos());
}

void TLumivexView::LoadSelectionFromStream(TStream& stream, SelectionFit fit) {
    GetSelection().LoadFromStream(stream, fit, GetCurrentLayer().GetPos(), selectionOptions_.Has(iesoCutBorders));
    Update();
}

}  // namespace qm
