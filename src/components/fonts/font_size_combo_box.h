// An editable box that offers the point sizes that suit a font.
#pragma once

#include <QComboBox>
#include <functional>

namespace qm {

class TZNRFontSizeComboBox : public QComboBox {
public:
    explicit TZNRFontSizeComboBox(QWidget* parent = nullptr);

    std::function<void()> OnChange;  // the user typed or picked a size
    std::function<void()> OnClick;   // the user picked a size, or the list was refilled

    // Refills the list; the text in the box stays.
    QString GetFontName() const { return fontName_; }
    void SetFontName(const QString& name);

private:
    QString fontName_;
};

}  // namespace qm
