// The separators of a side-bar menu: lines, etched or fading, with or without a text.
#pragma once

#include <QFont>
#include <QPainter>
#include <cstdint>

#include "components/painting/alignment.h"
#include "components/sidemenu/side_bar.h"

namespace qm {

enum TSeparatorStyle : std::uint8_t { ssNormal, ssShortLine, ssCaption };

struct TMenuSeparators : TGradientSideBar {
    TMenuSeparators() : TGradientSideBar{clGray, clSilver, gsHorizontal} {}

    TSeparatorStyle SeparatorStyle = ssNormal;
    bool FlatLines = false;
    bool Fade = false;
    int FadeWidth = 32;
    TColor FadeColor = clBtnShadow;
    TAlignment Alignment = taCenter;
    bool UseSystemFont = true;
    QFont Font;
};

void DrawSeparator(QPainter& painter, QRect rect, const TMenuSeparators& separators, const QString& text);

}  // namespace qm
