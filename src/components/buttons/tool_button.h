// What the two speed buttons share: their look, groups, pop-up menu and accelerator.
#pragma once

#include <QAbstractButton>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <functional>

#include "components/buttons/tool_button_painter.h"
#include "components/painting/repainting_property.h"

namespace qm {

// The hint is the widget's tool tip; its first line also names a button without a caption for screen readers.
class ToolButtonBase : public QAbstractButton {
public:
    bool AllowAllUp = false;
    QPointer<QMenu> PopupMenu;  // opens below the button on a click
    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseExit;

    // Buttons of one class and parent that share a GroupIndex other than 0 release each other.
    bool GetDown() const { return look_.Down; }
    void SetDown(bool down);
    int GetGroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int groupIndex);

    QString GetCaption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    // A strip of square cells (normal, disabled, pressed, hot); a null image removes the glyph.
    const QImage& GetGlyph() const { return look_.Glyph; }
    void SetGlyph(const QImage& glyph);
    void SetGlyph(const QIcon& icon, int side = 24);
    int GetNumGlyphs() const { return look_.NumGlyphs; }
    void SetNumGlyphs(int count) { StoreAndRepaint(this, look_.NumGlyphs, count); }

    // Takes over the colours, Flat and Style of a scheme. The scheme itself is not remembered.
    void SetColorStyle(TToolColorStyle colorStyle);
    TToolSpeedButtonStyle GetStyle() const { return look_.Style; }
    void SetStyle(TToolSpeedButtonStyle style);

    const ToolButtonLook& GetLook() const { return look_; }
    void SetAlignment(TAlignment alignment) { StoreAndRepaint(this, look_.Alignment, alignment); }
    void SetLayout(TToolSpeedButtonLayout layout) { StoreAndRepaint(this, look_.Layout, layout); }
    void SetFlat(bool flat) { StoreAndRepaint(this, look_.Flat, flat); }
    void SetTransparent(bool transparent) { StoreAndRepaint(this, look_.Transparent, transparent); }
    void SetWordWrap(bool wordWrap) { StoreAndRepaint(this, look_.WordWrap, wordWrap); }
    void SetColor(TColor color) { StoreAndRepaint(this, look_.Color, color); }
    void SetColorWhenDown(TColor color) { StoreAndRepaint(this, look_.ColorWhenDown, color); }
    void SetHotTrackColor(TColor color) { StoreAndRepaint(this, look_.HotTrackColor, color); }
    void SetLightColor(TColor color) { StoreAndRepaint(this, look_.LightColor, color); }
    void SetShadowColor(TColor color) { StoreAndRepaint(this, look_.ShadowColor, color); }

    // Shows the pop-up menu, then fires OnClick. Down stays as it is.
    void Click();

    QSize sizeHint() const override { return {100, 23}; }

protected:
    explicit ToolButtonBase(QWidget* parent);

    virtual bool SharesGroupsWith(const ToolButtonBase& other) const = 0;
    virtual TToolDropIconStyle ShownDropIcon() const = 0;

    void Press();
    void Release();
    void SetHot(bool hot) { StoreAndRepaint(this, look_.Hot, hot); }
    // Ends a press whose release went to another window.
    void AbandonPress();

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void nextCheckState() override;

private:
    void ClickByAccelerator();

    ToolButtonLook look_;
    int groupIndex_ = 0;
    bool leftHeld_ = false;
};

}  // namespace qm
