// One annotation object. All kinds share the record; each uses the fields that concern it.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "document/objects/extension_object.h"
#include "document/objects/log_font.h"
#include "document/objects/measures.h"
#include "document/text/formatted_text.h"
#include "platform/bytes.h"
#include "platform/enum_set.h"
#include "platform/graphics/color.h"
#include "platform/graphics/pen_and_brush.h"
#include "platform/rect.h"

namespace qm {

// An object is named by a handle, its index in the store, or by one of these.
inline constexpr int iehTemplate = -1;  // the pattern for new objects
inline constexpr int iehLast = -2;
inline constexpr int iehAll = -3;
inline constexpr int iehNone = -4;

enum TIEVObjKind : std::uint8_t {
    iokNone,
    iokLine,
    iokBox,
    iokEllipse,
    iokArc,
    iokBitmap,
    iokText,
    iokRuler,
    iokPolyline,
    iokAngle,
    iokMemo,
    iokLineLabel,
    iokExtension,
};

enum TIEVObjFlag : std::uint8_t { ievsSelectable, ievsMoveable, ievsSizeable, ievsVisible };
using TIEVObjFlags = EnumSet<TIEVObjFlag>;

// What ends a line: an arrowhead pointing into the line, or the usual one pointing out of it.
enum TIEShape : std::uint8_t { iesNone, iesInArrow, iesOutArrow };
enum TIELabelPosition : std::uint8_t { ielAtBegin, ielAtEnd };
enum TIELabelBorder : std::uint8_t { ielNoBorder, ielRectangle, ielRoundRect, ielEllipse };
// A scale of ticks, or the length written at one of three places.
enum TIERulerStyle : std::uint8_t { iertTicks, iertMeasureAtBegin, iertMeasureCentered, iertMeasureAtEnd };

struct TIEVSoftShadow {
    bool Enabled = false;
    double Radius = 3.0;
    int OffsetX = 0;
    int OffsetY = 0;
    int Intensity = 100;
    TRGB ShadowColor{};

    bool operator==(const TIEVSoftShadow&) const = default;
};

// Coordinates are pixels of the image under the objects. The defaults are those of a new template object.
struct TIEVObjRecord {
    using Angle = std::array<QPoint, 3>;  // the end of the first arm, the vertex, the end of the second arm

    static constexpr int kUnplaced = -1'000'000;  // the x of an angle's point that is not placed yet
    static constexpr int kAlongPath = -10;        // the TextPathAngle of characters that follow their path
    static constexpr TRect kNoExtent{1'000'000, 1'000'000, -1'000'000, -1'000'000};

    // Both corners belong to the object. Kinds with a direction run from (x1, y1) to (x2, y2); others keep them
    // ordered.
    int x1 = 0;
    int y1 = 0;
    int x2 = 63;
    int y2 = 63;
    TIEVObjKind Kind = iokNone;
    TIEVObjFlags ObjFlags{ievsSelectable, ievsMoveable, ievsSizeable, ievsVisible};
    QString Name;
    int ReservedWord = 0;
    Bytes UserData;       // the application's; never copied to another object
    int UserDataLen = 0;  // how much of UserData goes into streams
    bool AspectRatio = false;

    int Transparency = 255;          // 0 is invisible, 255 opaque
    TColor PenColor = clWindowText;  // of the text too
    TPenStyle PenStyle = psSolid;
    int PenWidth = 1;
    TColor BrushColor = clWhite;
    TBrushStyle BrushStyle = bsClear;
    bool BoxHighlight = false;
    TIEVSoftShadow SoftShadow;

    TIEShape BeginShape = iesNone;
    TIEShape EndShape = iesNone;
    int ShapeWidth = 10;
    int ShapeHeight = 20;

    TColor LabelBrushColor = clWhite;
    TBrushStyle LabelBrushStyle = bsSolid;
    TIELabelPosition LabelPosition = ielAtEnd;
    TIELabelBorder LabelBorder = ielRectangle;

    double ArcStartAngle = 0;  // radians
    double ArcEndAngle = 2 * std::numbers::pi;

    int BitmapIdx = -1;  // a slot of the picture pool
    bool BitmapBorder = false;

    FormattedText Text;  // only a memo's has formats
    std::optional<TLogFont> LogFont;
    std::uint8_t TextQuality = 0;
    TIEAlignment TextAlign = iejLeft;
    bool TextAutoSize = false;
    bool TextEditable = true;
    std::vector<QPointF> TextPath;   // in fractions of the box
    int TextPathAngle = kAlongPath;  // tenths of a degree

    bool MemoFixedFormat = true;  // the characters' own formats are ignored
    int MemoLineSpacing = 0;
    int MemoFixedLineHeight = 0;  // 0: from the fonts
    TColor MemoBorderColor = clWhite;
    TPenStyle MemoBorderStyle = psSolid;
    TBrushStyle MemoTextBrushStyle = bsSolid;
    bool MemoHasBitmap = false;
    double MemoMarginLeft = 0;  // percent of the box
    double MemoMarginTop = 0;
    double MemoMarginRight = 0;
    double MemoMarginBottom = 0;

    TIEUnits RulerUnit = ieuPIXELS;
    TIERulerStyle RulerStyle = iertMeasureCentered;

    std::vector<QPoint> PolyPoints;
    TRect PolyBaseRect{};  // the rectangle that the points were given in; they stretch with the object's
    bool PolyClosed = false;

    Angle AnglePoints{QPoint(0, 0), QPoint(50, 0), QPoint(50, 50)};

    std::shared_ptr<TIEVExtensionObject> Extension;

    // Left by the last drag and the last drawing; not stored.
    TRect DragStartRect{};
    TRect LabelRect{};  // bitmap pixels
    TRect DrawnRect{};  // target pixels
    int DrawnPenWidth = 0;
    int DrawnTransparency = 255;  // opaque where a pass of its own supplies the transparency

    QPoint Start() const { return {x1, y1}; }
    QPoint End() const { return {x2, y2}; }
    TRect Rect() const { return {x1, y1, x2, y2}; }
    void SetRect(const TRect& rect) {
        x1 = rect.Left;
        y1 = rect.Top;
        x2 = rect.Right;
        y2 = rect.Bottom;
    }

    // In the pen's colour.
    TFont Font() const { return LogFont.value_or(TLogFont()).ToFont(PenColor, TextQuality); }

    bool IsStraightLine() const { return Kind == iokLine || Kind == iokRuler || Kind == iokLineLabel; }
    bool HasDirection() const { return IsStraightLine() || Kind == iokPolyline; }
    bool HasSingleLineText() const { return Kind == iokText || Kind == iokLineLabel || Kind == iokExtension; }
    bool UsesFont() const { return HasSingleLineText() || Kind == iokMemo || Kind == iokRuler || Kind == iokAngle; }
    bool UsesPicture() const { return Kind == iokBitmap || (Kind == iokMemo && MemoHasBitmap); }
    bool IsEditedInPlace() const { return Kind == iokText || Kind == iokMemo; }

    bool operator==(const TIEVObjRecord&) const = default;
};

// The bytes that an object's points and texts hold, which a copy of it holds again.
inline double ListBytesOf(const TIEVObjRecord& object) {
    const FormattedText& text = object.Text;
    return static_cast<double>(object.PolyPoints.size()) * sizeof(QPoint) +
           static_cast<double>(object.TextPath.size()) * sizeof(QPointF) +
           static_cast<double>(text.Length()) * sizeof(QChar) +
           static_cast<double>(text.CharFormats().size()) * sizeof(int);
}

}  // namespace qm
