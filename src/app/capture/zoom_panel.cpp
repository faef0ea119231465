#include "app/capture/zoom_panel.h"

#include <QBoxLayout>
#include <QLabel>

#include "imageview/view/lumivex_view.h"

namespace qm {
namespace {

constexpr int kMagnifierSize = 250;
constexpr int kMargin = 10;
constexpr QPoint kFirstPlace(50, 56);

QWidget* Row(std::initializer_list<QWidget*> parts) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(0);
    for (QWidget* part : parts) layout->addWidget(part, part == *std::rbegin(parts) ? 1 : 0);
    return row;
}

int AwayFrom(int cursor, int start, int length, int room) {
    if (start == kMargin && cursor < kMargin + length + kMargin) return room - length - kMargin;
    if (start - kMargin < cursor) return kMargin;
    return std::min(start, room - length - kMargin);  // the panel may have grown since it went there
}

}  // namespace

QString ColorToHexDigits(TColor color) {
    return ToQColor(color).name().sliced(1).toUpper();
}

ZoomPanel::ZoomPanel(QWidget* parent)
    : QFrame(parent),
      lblX_(new QLabel("X:")),
      lblY_(new QLabel("Y:")),
      ieMagnify_(new TLumivexView),
      lblColorValue_(new QLabel("FFFFFF")),
      pnlColorPreview_(new QFrame) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setBackgroundRole(QPalette::Window);  // else it would be that of the viewport
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ToQColor(clCream));
    colors.setColor(QPalette::WindowText, Qt::black);
    setPalette(colors);

    lblX_->setMinimumWidth(fontMetrics().horizontalAdvance("X: 00000"));
    lblColorValue_->setFixedWidth(fontMetrics().horizontalAdvance("DDDDDD") + 4);
    ieMagnify_->setFixedSize(kMagnifierSize, kMagnifierSize);
    ieMagnify_->setFocusPolicy(Qt::NoFocus);
    ieMagnify_->SetBorderStyle(bsNone);
    ieMagnify_->SetScrollBars(ssNone);
    pnlColorPreview_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlColorPreview_->setAutoFillBackground(true);
    pnlColor_ = Row({new QLabel("Color: #"), lblColorValue_, pnlColorPreview_});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(Row({lblX_, lblY_}));
    column->addWidget(ieMagnify_, 0, Qt::AlignHCenter);
    column->addWidget(pnlColor_);
    column->addWidget(Row({new QLabel("Press Esc to cancel the capture")}));
    move(kFirstPlace);
}

void ZoomPanel::SetColorVisible(bool visible) {
    pnlColor_->setVisible(visible);
    layout()->activate();
}

void ZoomPanel::UpdateMagnifier(const TIEBitmap& screen, const QRect& area) {
    TIEBitmap& magnified = *ieMagnify_->GetIEBitmap();
    magnified.AllocateOrThrow(area.width(), area.height(), screen.GetPixelFormat());
    magnified.Fill(clBlack);
    const QRect visible = area & QRect(0, 0, screen.GetWidth(), screen.GetHeight());
    const QPoint target = visible.topLeft() - area.topLeft();
    screen.CopyRectTo(magnified, visible.x(), visible.y(), target.x(), target.y(), visible.width(), visible.height());
    ieMagnify_->Update();
    ieMagnify_->Fit();
}

void ZoomPanel::UpdateReadout(QPoint cursor, TColor color) {
    lblX_->setText(QString("X: %1").arg(cursor.x()));
    lblY_->setText(QString("Y: %1").arg(cursor.y()));
    lblColorValue_->setText(ColorToHexDigits(color));
    QPalette preview = pnlColorPreview_->palette();
    preview.setColor(QPalette::Window, ToQColor(color));
    pnlColorPreview_->setPalette(preview);
}

void ZoomPanel::KeepAwayFrom(QPoint cursor, const QRect& monitor) {
    const QPoint origin = monitor.topLeft();
    // Arriving from another monitor, it starts in the first corner.
    const QPoint place = monitor.contains(pos()) ? pos() - origin : QPoint(kMargin, kMargin);
    cursor -= origin;
    move(origin + QPoint(AwayFrom(cursor.x(), place.x(), width(), monitor.width()),
                         AwayFrom(cursor.y(), place.y(), height(), monitor.height())));
}

}  // namespace qm
