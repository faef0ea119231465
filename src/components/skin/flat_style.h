// The style through which Qt's widgets are painted flat. Whatever it has no painter for is left to the platform's
// style.
#pragma once

#include "components/skin/platform_style.h"
#include "components/skin/skin_look.h"

namespace qm::skin {

class FlatStyle : public PlatformStyle {
public:
    FlatStyle();

    // The colours are derived anew after a change of the properties or of the desktop's palette.
    const SkinLook& GetLook() const;
    void SetProperties(const SkinProperties& properties);

    using PlatformStyle::polish;
    void polish(QWidget* widget) override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    mutable SkinLook look_;
    mutable qint64 derivedFromPalette_ = 0;
};

}  // namespace qm::skin
