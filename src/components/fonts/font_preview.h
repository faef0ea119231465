// The floating sample that accompanies the open list of a font box.
#pragma once

#include <QFrame>
#include <QLabel>

namespace qm {

class TFormExampleFont : public QFrame {
public:
    explicit TFormExampleFont(QWidget* box);

    QLabel* const PanelFontName;
    QLabel* const PanelPreview;

    // A blank text stands for the default sample.
    void SetSampleText(const QString& text);
    void SetFamily(const QString& family);

    // Below and right of the box, or on its other sides where the screen ends. Both are in screen coordinates.
    void PlaceBeside(const QRect& box, const QRect& screen);
};

}  // namespace qm
