#include "components/panels/gradient_panel.h"

#include <QPainter>
#include <algorithm>

#include "platform/arithmetic.h"

namespace qm {
namespace {

constexpr QSize kInitialSize{161, 17};
constexpr int kCaptionMargin = 4;

}  // namespace

TZNRGradientPanel::TZNRGradientPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kInitialSize);
}

void TZNRGradientPanel::SetCaption(const QString& caption) {
    StoreAndRepaint(this, caption_, caption);
    setAccessibleName(caption);
}

void TZNRGradientPanel::SetName(const QString& name) {
    if (caption_ == objectName()) SetCaption(name);
    setObjectName(name);
}

QSize TZNRGradientPanel::sizeHint() const {
    return kInitialSize.expandedTo({0, fontMetrics().height() + 2});
}

QPoint TZNRGradientPanel::CaptionPosition() const {
    const int spare = width() - fontMetrics().horizontalAdvance(caption_);
    const int top = Round((height() - fontMetrics().height()) / 2.0);
    int left = kCaptionMargin;
    if (alignment_ == taRightJustify) left = spare - kCaptionMargin;
    if (alignment_ == taCenter) left = Round(spare / 2.0);
    return {left, top + fontMetrics().ascent()};
}

void TZNRGradientPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGradientRect(painter, rect(), gradientStyle_, startColor_, endColor_);
    const QPoint baseline = CaptionPosition();
    painter.setPen(ToQColor(shadowColor_));
    painter.drawText(baseline + shadowOffset_, caption_);
    painter.setPen(ToQColor(fontColor_));
    painter.drawText(baseline, caption_);
}

}  // namespace qm
