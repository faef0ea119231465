#include "components/buttons/tool_button.h"

#include <QMouseEvent>

#include "components/notify_event.h"
#include "components/painting/glyph.h"

namespace qm {

ToolButtonBase::ToolButtonBase(QWidget* parent) : QAbstractButton(parent) {
    resize(ToolButtonBase::sizeHint());
    setFocusPolicy(Qt::NoFocus);
    // Assistive tools press and toggle the button through the base class.
    connect(this, &QAbstractButton::clicked, this, &ToolButtonBase::Click);
    connect(this, &QAbstractButton::toggled, this, &ToolButtonBase::SetDown);
}

void ToolButtonBase::SetDown(bool down) {
    if (down == look_.Down) return;
    if (down && groupIndex_ != 0 && parent()) {
        for (QObject* sibling : parent()->children()) {
            auto* other = dynamic_cast<ToolButtonBase*>(sibling);
            if (other && other->groupIndex_ == groupIndex_ && SharesGroupsWith(*other)) other->SetDown(false);
        }
    }
    StoreAndRepaint(this, look_.Down, down);
    setChecked(down);
}

void ToolButtonBase::SetGroupIndex(int groupIndex) {
    groupIndex_ = groupIndex;
    setCheckable(groupIndex != 0);
    setChecked(look_.Down);
}

void ToolButtonBase::SetGlyph(const QImage& glyph) {
    look_.Glyph = glyph;
    SetNumGlyphs(glyph.isNull() ? 0 : glyph.width() / glyph.height());
}

void ToolButtonBase::SetGlyph(const QIcon& icon, int side) {
    SetGlyph(GlyphFromIcon(icon, {side, side}));
}

void ToolButtonBase::SetColorStyle(TToolColorStyle colorStyle) {
    const auto scheme = GetToolColorScheme(colorStyle);
    if (!scheme) return;
    look_.Color = scheme->Color;
    look_.LightColor = scheme->LightColor;
    look_.ShadowColor = scheme->ShadowColor;
    look_.ColorWhenDown = scheme->ColorWhenDown;
    look_.HotTrackColor = scheme->HotTrackColor;
    look_.Flat = scheme->Flat;
    look_.Style = scheme->Modern ? bsModern : bsNormal;
    update();
}

void ToolButtonBase::SetStyle(TToolSpeedButtonStyle style) {
    look_.Style = depth() <= 8 ? bsNormal : style;
    if (look_.Style == bsModern) look_.Alignment = taCenter;
    update();
}

void ToolButtonBase::Click() {
    const QPointer alive(this);
    if (PopupMenu) PopupMenu->exec(mapToGlobal(QPoint(0, height())));
    if (alive) FireEvent(OnClick);
}

void ToolButtonBase::Press() {
    if (groupIndex_ == 0 || !look_.Down) {
        SetDown(true);
    } else if (AllowAllUp) {
        SetDown(false);
    }
}

void ToolButtonBase::Release() {
    if (groupIndex_ == 0) SetDown(false);
}

void ToolButtonBase::AbandonPress() {
    leftHeld_ = false;
    Release();
}

void ToolButtonBase::nextCheckState() {
    Press();
    Release();
}

void ToolButtonBase::ClickByAccelerator() {
    const QPointer alive(this);
    const bool wasDown = look_.Down;
    SetDown(true);
    repaint();
    Click();
    if (alive) SetDown(wasDown);
}

bool ToolButtonBase::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            SetHot(isEnabled());
            FireEvent(OnMouseEnter);
            break;
        case QEvent::Leave:
            SetHot(false);
            FireEvent(OnMouseExit);
            break;
        case QEvent::Hide: SetHot(false); break;
        case QEvent::Shortcut: ClickByAccelerator(); return true;
        case QEvent::ToolTipChange:
            if (text().isEmpty()) setAccessibleName(toolTip().section('\n', 0, 0).trimmed());
            break;
        default: break;
    }
    return QAbstractButton::event(event);
}

void ToolButtonBase::paintEvent(QPaintEvent*) {
    ToolButtonLook look = look_;
    look.Enabled = isEnabled();
    look.DropIconStyle = ShownDropIcon();
    look.Font = font();
    look.FontColor = palette().color(QPalette::ButtonText);
    look.Caption = text();
    QPainter painter(this);
    DrawToolButton(painter, size(), look);
}

void ToolButtonBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    leftHeld_ = true;
    Press();
}

void ToolButtonBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftHeld_) return;
    AbandonPress();
    if (rect().contains(event->position().toPoint())) Q_EMIT clicked(look_.Down);
}

}  // namespace qm
