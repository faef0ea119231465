// A container whose background is a gradient, with one line of caption that casts a shadow.
#pragma once

#include <QImage>
#include <QWidget>

#include "components/painting/alignment.h"
#include "components/painting/gradient.h"
#include "components/painting/repainting_property.h"

namespace qm {

class TZNRGradientPanel : public QWidget {
public:
    explicit TZNRGradientPanel(QWidget* parent = nullptr);

    QString GetCaption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Names the object; a caption that equals the old name follows.
    void SetName(const QString& name);

    void SetAlignment(TAlignment alignment) { StoreAndRepaint(this, alignment_, alignment); }
    void SetGradientStyle(TGradientStyle style) { StoreAndRepaint(this, gradientStyle_, style); }
    void SetStartColor(TColor color) { StoreAndRepaint(this, startColor_, color); }
    void SetEndColor(TColor color) { StoreAndRepaint(this, endColor_, color); }
    void SetFontColor(TColor color) { StoreAndRepaint(this, fontColor_, color); }
    void SetShadowColor(TColor color) { StoreAndRepaint(this, shadowColor_, color); }
    void SetShadowOffsetX(int offset) { StoreAndRepaint(this, shadowOffset_.rx(), offset); }
    void SetShadowOffsetY(int offset) { StoreAndRepaint(this, shadowOffset_.ry(), offset); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint CaptionPosition() const;

    QString caption_;
    TColor startColor_ = clGradientActiveCaption;
    TColor endColor_ = clWindow;
    TColor fontColor_ = clWindow;
    TColor shadowColor_ = clBtnShadow;
    TGradientStyle gradientStyle_ = gsHorizontal;
    TAlignment alignment_ = taLeftJustify;
    QPoint shadowOffset_{1, 1};
};

}  // namespace qm
