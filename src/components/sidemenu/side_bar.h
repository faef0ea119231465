// The strip along one edge of a pop-up menu: a gradient, two pictures and an upright caption.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdint>

#include "components/painting/gradient.h"
#include "platform/enum_set.h"

namespace qm {

struct TGradientSideBar {
    TColor GradientStart;
    TColor GradientEnd;
    TGradientStyle GradientStyle;
};

struct TSideBarPicture {
    QImage Picture;
    bool Visible = true;
    bool Transparent = true;  // without an alpha channel, the colour of the lower left pixel is left out
    int OffsetX = 0;
    int OffsetY = 0;
    Qt::Alignment HorzAlignment = Qt::AlignHCenter;
    Qt::Alignment VertAlignment = Qt::AlignBottom;
};

struct TSideBarBackPicture : TSideBarPicture {
    enum TDrawStyle : std::uint8_t { dsNormal, dsTile, dsStretch };

    TSideBarBackPicture() : TSideBarPicture{.HorzAlignment = Qt::AlignLeft, .VertAlignment = Qt::AlignTop} {}

    TDrawStyle DrawStyle = dsNormal;
};

struct TSideBarCaption {
    enum TDirection : std::uint8_t { dDownToUp, dUpToDown };

    QString Caption;
    bool Visible = true;
    QFont Font{"Tahoma", 14, QFont::Bold, true};
    TColor FontColor = clWhite;
    TColor ShadowColor = clNone;
    TColor HighlightColor = clNone;
    int Depth = 1;    // of the shadow and the highlight
    int OffsetY = 6;  // from the end that the caption is aligned to
    Qt::Alignment Alignment = Qt::AlignBottom;
    TDirection Direction = dDownToUp;
};

struct TSideBar : TGradientSideBar {
    enum TSide : std::uint8_t { sLeft, sRight };

    TSideBar() : TGradientSideBar{MakeColor(0xAF, 0xBD, 0xD8), clBlack, gsVertical} {}

    bool Visible = true;
    TSide Side = sLeft;
    int Width = 32;
    int Space = 1;  // between the bar and the items
    TColor Border = clNone;
    TSideBarPicture BarPicture;
    TSideBarBackPicture BarBackPicture;
    TSideBarCaption BarCaption;
};

enum TSideBarPart : std::uint8_t { bpGradient, bpBackPicture, bpPicture, bpCaption };
using TSideBarParts = EnumSet<TSideBarPart>;

void PaintSideBar(QPainter& painter, const QRect& rect, const TSideBar& bar, TSideBarParts parts);

}  // namespace qm
