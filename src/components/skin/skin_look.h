// The settings of a flat skin, and the colours that follow from them.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>

#include "platform/graphics/color.h"

namespace qm {

struct SkinProperties {
    QFont Font = QApplication::font("QMenu");
    TColor FontColor = clMenuText;
    int DimLevel = 30;   // how much icons fade while the pointer is elsewhere, in percent
    int GrayLevel = 10;  // added to the grey of disabled icons
    int IconWidth = 24;
    bool DrawSelect = true;
    bool DrawMenuBar = false;  // the bar takes MenuBarColor even with UseSystemColors
    bool Gradient = false;     // the icon column fades into the item
    bool FlatMenu = false;     // pop-up menus have a flat border and a shadow of their own

    // With UseSystemColors, the colours below are not used.
    bool UseSystemColors = true;
    bool UseDimColor = false;
    TColor Color = clBtnFace;
    TColor IconBackColor = clBtnFace;
    TColor MenuBarColor = clBtnFace;
    TColor SelectColor = clHighlight;
    TColor SelectBorderColor = clHighlight;
    TColor SelectFontColor = clMenuText;
    TColor DisabledColor = clInactiveCaption;
    TColor SeparatorColor = clBtnFace;
    TColor CheckedColor = clHighlight;
};

struct SkinColors {
    bool HighColor = true;  // 16 bits per pixel or more
    QColor MenuFace;
    QColor IconColumn;
    QColor Selection;
    QColor SelectionBorder;
    QColor SelectionText;
    QColor CheckedArea;
    QColor CheckedAreaSelected;
    QColor CheckMark;
    QColor MenuBar;
    QColor DisabledText;
    QColor Separator;
    QColor MenuBorder;
    QColor MenuShadow;
    QColor ToolButtonHot;
};

SkinColors RefreshDerivedColors(const SkinProperties& properties, bool highColor);

struct SkinLook {
    SkinProperties Properties;
    SkinColors Colors;
};

}  // namespace qm
