#include "components/fonts/font_preview.h"

#include <QVBoxLayout>

#include "components/painting/pixel_shapes.h"

namespace qm {

TFormExampleFont::TFormExampleFont(QWidget* box)
    : QFrame(box, Qt::ToolTip), PanelFontName(new QLabel(this)), PanelPreview(new QLabel(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName("Font preview");
    for (QLabel* panel : {PanelFontName, PanelPreview}) {
        panel->setAlignment(Qt::AlignCenter);
        panel->setTextFormat(Qt::PlainText);
    }
    PanelPreview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelPreview->setBackgroundRole(QPalette::Base);
    PanelPreview->setAutoFillBackground(true);
    PanelPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    PanelFontName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    SetSampleText({});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(PanelFontName);
    column->addWidget(PanelPreview);
    resize(240, 60);
}

void TFormExampleFont::SetSampleText(const QString& text) {
    PanelPreview->setText(text.trimmed().isEmpty() ? "AaBbYyZz" : text);
}

void TFormExampleFont::SetFamily(const QString& family) {
    QFont sample(family);
    sample.setBold(true);
    sample.setPixelSize(24);
    PanelPreview->setFont(sample);
    PanelFontName->setText(family);
}

void TFormExampleFont::PlaceBeside(const QRect& box, const QRect& screen) {
    QPoint corner(RightEdge(box), BottomEdge(box));
    if (corner.x() + width() > RightEdge(screen)) corner.setX(box.left() - width());
    if (corner.y() + height() > BottomEdge(screen)) corner.setY(box.top() - height());
    move(corner);
}

}  // namespace qm
