// Annotation objects for tests: single ones, and a sheet of every kind.
#pragma once

#include <QImage>
#include <cmath>

#include "document/objects/object_geometry.h"
#include "document/objects/object_store.h"
#include "document/objects/polyline_points.h"
#include "imagecore/bitmap/bitmap.h"
#include "platform/graphics/platform_bitmap.h"

namespace qm {

inline TIEVObjRecord& AddObject(ObjectStore& objects, TIEVObjKind kind, const TRect& rect) {
    TIEVObjRecord object = objects.TemplateObject;
    object.Kind = kind;
    object.PenColor = clBlack;
    object.SetRect(rect);
    return objects[objects.AddObjectFromRecord(object)];
}

inline TIEBitmap PlainPicture(int width, int height, TColor color) {
    TIEBitmap picture(width, height, ie24RGB);
    picture.Fill(color);
    return picture;
}

// Blue, with a red left half and a transparent bottom right quarter.
inline TIEBitmap PictureWithHole() {
    TIEBitmap picture = PlainPicture(20, 10, clBlue);
    picture.FillRect(0, 0, 9, 9, clRed);
    picture.GetAlphaChannel()->FillRect(10, 5, 19, 9, 0);
    picture.GetAlphaChannel()->Full = false;
    return picture;
}

inline FormattedText MixedText() {
    const TIEVCharFormat plain{.FontName = "Arial", .FontHeight = -14, .BackStyle = bsClear};
    FormattedText text;
    text.Insert(0, "Caf\u00e9 au lait, ", plain);
    text.Insert(text.Length(), "\u041f\u0440\u0438\u0432\u0435\u0442 ",
                {"Times New Roman", -18, {fsBold}, clMaroon, clYellow, bsSolid});
    text.Insert(text.Length(), "\u4f60\u597d\n", {"Arial", -16, {fsUnderline}, clNavy, clWhite, bsClear});
    text.Insert(text.Length(), "right", {"Courier New", -13, {fsItalic}, clGreen, clWhite, bsClear, iejRight});
    return text;
}

inline constexpr QSize kSampleCell{170, 110};

// One of each kind and its main variants, in four rows of four cells from `origin` on.
inline void AddSampleObjects(ObjectStore& objects, QPoint origin = {}) {
    int cell = 0;
    const auto add = [&](TIEVObjKind kind, const TRect& rect = {15, 15, 150, 90}) -> TIEVObjRecord& {
        const QPoint corner = origin + QPoint(cell % 4 * kSampleCell.width(), cell / 4 * kSampleCell.height());
        ++cell;
        TIEVObjRecord& object = AddObject(objects, kind, rect.Translated(corner.x(), corner.y()));
        object.PenColor = clNavy;
        object.BrushColor = MakeColor(255, 200, 80);
        return object;
    };
    const auto write = [](TIEVObjRecord& object, const QString& text) {
        object.Text = FormattedText(text);
        object.LogFont->lfHeight = -18;
    };

    auto& arrow = add(iokLine);
    arrow.PenWidth = 3;
    arrow.BrushStyle = bsSolid;
    arrow.BeginShape = iesInArrow;
    arrow.EndShape = iesOutArrow;
    arrow.Name = "arrow";
    auto& box = add(iokBox);
    box.PenWidth = 4;
    box.BrushStyle = bsSolid;
    box.UserData = {1, 2, 3, 4};
    box.UserDataLen = 4;
    auto& ellipse = add(iokEllipse);
    ellipse.PenStyle = psDash;
    ellipse.BrushStyle = bsDiagCross;
    auto& arc = add(iokArc);
    arc.PenWidth = 2;
    arc.ArcStartAngle = 0.5;
    arc.ArcEndAngle = 3;

    add(iokBitmap).BitmapBorder = true;
    const TIEBitmap picture = PictureWithHole();
    objects.AssignObjBitmap(iehLast, &picture);
    auto& text = add(iokText);
    write(text, "\u0422\u0435\u043a\u0441\u0442");
    text.LogFont->lfCharSet = 204;
    text.LogFont->lfEscapement = 150;
    text.TextAlign = iejCenter;
    text.BrushStyle = bsSolid;
    add(iokRuler, {15, 80, 150, 25});
    auto& polygon = add(iokPolyline);
    const TRect polygonBox = polygon.Rect();
    SetPolylinePoints(polygon, std::vector<QPoint>{{0, 0}, {10, 4}, {20, 0}, {16, 10}, {3, 8}});
    polygon.SetRect(polygonBox);
    polygon.PolyClosed = true;
    polygon.BrushStyle = bsSolid;

    auto& angle = add(iokAngle);
    angle.AnglePoints = {angle.Start() + QPoint(120, 50), angle.Start() + QPoint(10, 55),
                         angle.Start() + QPoint(80, 0)};
    auto& memo = add(iokMemo);
    memo.Text = MixedText();
    memo.MemoFixedFormat = false;
    memo.MemoBorderColor = clNavy;
    memo.MemoMarginLeft = 3;
    auto& label = add(iokLineLabel, {15, 90, 80, 45});
    write(label, " Label ");
    label.BeginShape = iesOutArrow;
    label.LabelBorder = ielRoundRect;
    auto& marker = add(iokBox);
    marker.BoxHighlight = true;
    marker.BrushColor = clYellow;

    auto& curved = add(iokText);
    write(curved, "along a path");
    for (int i = 0; i <= 40; ++i)
        curved.TextPath.emplace_back(i / 40.0, 0.9 - 0.7 * std::sin(i * std::numbers::pi / 40));
    auto& scale = add(iokRuler, {15, 70, 150, 70});
    scale.RulerStyle = iertTicks;
    scale.RulerUnit = ieuCENTIMETERS;
    auto& justified = add(iokMemo);
    justified.Text = FormattedText("The quick brown fox jumps over the lazy dog, again and again, until it is tired.");
    justified.TextAlign = iejJustify;
    justified.BrushStyle = bsSolid;
    add(iokBitmap, {45, 20, 108, 83});
}

}  // namespace qm
