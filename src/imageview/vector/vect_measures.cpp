// The vector view's units and measures.
#include "document/layers/layer_geometry.h"
#include "imageview/vector/lumivex_vect.h"
#include "imageview/vector/measure_hint.h"
#include "imageview/vector/object_gestures.h"

namespace qm {

MeasureScale TLumivexVect::GetMeasureScale() const {
    return {GetDpiX(), GetDpiY(), GetUnitScale(), floatPrecision_, floatDigits_};
}

void TLumivexVect::SetMUnit(TIEUnits unit) {
    mUnit_ = unit;
    Objects().TemplateObject.RulerUnit = unit;
    RefreshMeasureHint();
}

void TLumivexVect::SetUnitScale(double scale) {
    Objects().UnitScale = scale;
    MeasuresChanged();
}

void TLumivexVect::SetFloatDigits(int digits) {
    floatDigits_ = digits;
    MeasuresChanged();
}

void TLumivexVect::SetFloatPrecision(int precision) {
    floatPrecision_ = precision;
    MeasuresChanged();
}

void TLumivexVect::SetDPIX(int dpi) {
    TLumivexView::SetDPIX(dpi);
    MeasuresChanged();
}

void TLumivexVect::SetDPIY(int dpi) {
    TLumivexView::SetDPIY(dpi);
    MeasuresChanged();
}

void TLumivexVect::MeasuresChanged() {
    RefreshMeasureHint();
    RepaintObjects();
}

double TLumivexVect::GetSelectionPerimeter() const {
    std::optional<QPoint> rubber;
    // In the current layer's pixels, as the points are.
    if (MeasureRubberSegment) rubber = ClientToLayer(GetViewport(), GetDocument().Layers.Current(), Pointer().Rubber);
    return PolygonsPerimeter(GetSelectionPoints(), ComputeMeasureFactors(mUnit_),
                             GetDocument().Selection.IsDrawingPolygon(), rubber);
}

double TLumivexVect::GetSelectionArea() const {
    const MeasureFactors factors = ComputeMeasureFactors(mUnit_);
    return GetSelectionPointCount() > 2 ? PolygonsArea(GetSelectionPoints(), factors)
                                        : MaskArea(GetDocument().Selection.Mask, factors);
}

void TLumivexVect::RefreshMeasureHint() {
    if (!measureHint_->Visible) return;
    if (mouseInteractVt_.Has(mivMeasureArea)) {
        measureHint_->Show(GetSelectionArea(), ievtArea);
    } else if (mouseInteractVt_.Has(mivMeasurePerimeter)) {
        measureHint_->Show(GetSelectionPerimeter(), ievtLength);
    } else {
        measureHint_->Show(gestures_->DraggedLength(), ievtLength);
    }
}

}  // namespace qm
