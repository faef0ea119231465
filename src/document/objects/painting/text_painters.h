// Draws the kinds that hold text: text objects, memos, and the label of a line.
#pragma once

#include "document/objects/painting/paint_job.h"
#include "document/text/memo_layout.h"

namespace qm {

// Straight in its box, or along its path.
void DrawTextObject(PaintJob& job);
void DrawMemoObject(PaintJob& job, bool drawingAlpha);
// Answers the label's box in the target.
TRect DrawLineLabel(PaintJob& job);

// Where a line of text in the canvas's font, turned by the font's angle, starts in a box as the alignment asks.
QPoint TextOffset(const TCanvas& canvas, const QString& line, TIEAlignment align, QSize box, int indent);
// How far a text object's framed text stands from the side it is aligned to, at this zoom.
int TextIndentOf(const TIEVObjRecord& text, double zoom);
// The font of a text object whose box is that high in the target.
TFont ZoomedFontOf(const TIEVObjRecord& text, double zoom, int boxHeight);
MemoStyle MemoStyleOf(const TIEVObjRecord& memo, double scale);

}  // namespace qm
