// A box of the installed fonts that repeats the latest choices at its top and previews the font under the pointer.
#pragma once

#include <QComboBox>
#include <cstdint>
#include <functional>

#include "components/fonts/font_preview.h"
#include "platform/enum_set.h"
#include "platform/graphics/color.h"

namespace qm {

enum TZNRFontType : std::uint8_t { ftTrueTypeAnsi, ftTrueTypeSymbol, ftRaster };

class TZNRFontComboBox : public QComboBox {
public:
    // The list is filled at once.
    explicit TZNRFontComboBox(QWidget* parent = nullptr);

    EnumSet<TZNRFontType> FontTypes{ftTrueTypeAnsi, ftTrueTypeSymbol};  // takes effect in Loaded
    bool MoveUsedToTop = true;
    int MaxUsed = 5;  // 0: no limit
    TColor ColorUsed = clNavy;
    bool ShowPreview = true;
    bool ShowPreviewInList = false;
    bool ShowPreviewInEdit = false;
    bool ShowImagesFontType = true;
    int PrevieInListFontSize = 10;
    int ItemHeight = 18;

    std::function<void()> OnChange;
    std::function<void()> OnClick;
    std::function<void()> OnDropDown;

    // Fills the list anew and forgets the used fonts.
    void Loaded();

    // Empty until a font is chosen. A name that is not in the list changes nothing.
    QString GetFontName() const { return fontName_; }
    void SetFontName(const QString& name);
    int GetUsedCount() const { return usedCount_; }

    void SetPreviewWidth(int width) { preview_->resize(width, preview_->height()); }
    void SetPreviewHeight(int height) { preview_->resize(preview_->width(), height); }
    void SetPreviewText(const QString& text) { preview_->SetSampleText(text); }
    void SetShowPreviewFontName(bool show) { preview_->PanelFontName->setVisible(show); }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override { return {200, QComboBox::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Delegate;

    TZNRFontType KindOf(int index) const { return static_cast<TZNRFontType>(itemData(index).toInt()); }
    QFont FontOf(int index, bool inList) const;
    void DrawItem(QPainter& painter, const QRect& rect, int index, bool inList, const QColor& color) const;
    int MeasureItem(int index) const;
    void Picked();
    void PerformSelection();
    void MoveSelectionToTop();

    TFormExampleFont* preview_;
    QString fontName_;
    int usedCount_ = 0;
    bool listOpen_ = false;
};

}  // namespace qm
