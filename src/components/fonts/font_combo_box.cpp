#include "components/fonts/font_combo_box.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QScreen>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <optional>

#include "components/notify_event.h"
#include "components/painting/pixel_shapes.h"

namespace qm {
namespace {

constexpr int kGlyphSide = 16;

// Qt lists a family that is installed from two foundries twice, as "Name [Foundry]".
QStringList InstalledFamilies() {
    QStringList families = QFontDatabase::families();
    for (QString& family : families) family = family.section(" [", 0, 0);
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    return families;
}

std::optional<TZNRFontType> KindOfFamily(const QString& family) {
    if (family.startsWith('@') || QFontDatabase::isPrivateFamily(family)) return std::nullopt;
    const auto scripts = QFontDatabase::writingSystems(family);
    if (!QFontDatabase::isSmoothlyScalable(family)) return ftRaster;
    if (scripts.contains(QFontDatabase::Latin)) return ftTrueTypeAnsi;
    if (scripts.contains(QFontDatabase::Symbol)) return ftTrueTypeSymbol;
    return std::nullopt;
}

// A tile with a letter: T for scalable text fonts, an omega for symbol fonts, R for bitmap fonts.
void DrawKindGlyph(QPainter& painter, const QRect& rect, TZNRFontType kind) {
    static constexpr struct {
        char16_t Letter;
        QRgb Color;
    } kTiles[] = {{u'T', 0x3A6EA5}, {u'Ω', 0x3C8D5A}, {u'R', 0xA5553A}};
    const PainterState state(painter);
    const QColor color(kTiles[kind].Color);
    StrokeRoundBox(painter, Shrunk(rect, 1), 4, color, color);
    QFont font;
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, QChar(kTiles[kind].Letter));
}

}  // namespace

class TZNRFontComboBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TZNRFontComboBox& box) : QStyledItemDelegate(&box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const bool used = index.row() < box_.usedCount_;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
        const QColor plain = used ? ToQColor(box_.ColorUsed) : palette.color(QPalette::Text);
        box_.DrawItem(*painter, option.rect, index.row(), true,
                      selected ? palette.color(QPalette::HighlightedText) : plain);
        if (box_.MoveUsedToTop && index.row() == box_.usedCount_ - 1) {
            painter->fillRect(QRect(option.rect.bottomLeft(), option.rect.bottomRight()), ToQColor(clBtnShadow));
        }
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return {0, box_.MeasureItem(index.row())};
    }

private:
    TZNRFontComboBox& box_;
};

TZNRFontComboBox::TZNRFontComboBox(QWidget* parent) : QComboBox(parent), preview_(new TFormExampleFont(this)) {
    setAccessibleName("Font");
    setMaxVisibleItems(12);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);  // measuring every name would load every font
    setItemDelegate(new Delegate(*this));
    connect(this, &QComboBox::highlighted, this, [this](int index) { preview_->SetFamily(itemText(index)); });
    connect(this, &QComboBox::activated, this, &TZNRFontComboBox::Picked);
    Loaded();
}

void TZNRFontComboBox::Loaded() {
    usedCount_ = 0;
    clear();
    for (const QString& family : InstalledFamilies()) {
        const auto kind = KindOfFamily(family);
        if (kind && FontTypes.Has(*kind)) addItem(family, int{*kind});
    }
    setCurrentIndex(findText(fontName_));
}

void TZNRFontComboBox::SetFontName(const QString& name) {
    const int index = findText(name);
    if (index < 0) return;
    setCurrentIndex(index);
    PerformSelection();
    FireEvent(OnChange);
}

void TZNRFontComboBox::showPopup() {
    listOpen_ = true;
    FireEvent(OnDropDown);
    QComboBox::showPopup();
    if (!ShowPreview) return;
    preview_->SetFamily(itemText(view()->currentIndex().row()));
    preview_->PlaceBeside({mapToGlobal(QPoint()), size()}, screen()->geometry());
    preview_->show();
}

void TZNRFontComboBox::hidePopup() {
    QComboBox::hidePopup();
    preview_->hide();
    // Qt tells of the pick, when there is one, only after the list has closed.
    QTimer::singleShot(0, this, [this] {
        if (listOpen_ && !view()->isVisible()) Picked();
    });
}

void TZNRFontComboBox::Picked() {
    if (std::exchange(listOpen_, false)) {
        setFocus();
        PerformSelection();
    } else {
        // Stepping through the closed box leaves the order of its items alone.
        fontName_ = currentText();
        FireEvent(OnChange);
    }
    FireEvent(OnClick);
}

void TZNRFontComboBox::PerformSelection() {
    if (currentIndex() < 0) return;
    fontName_ = currentText();
    if (MoveUsedToTop && currentIndex() > 0) MoveSelectionToTop();
    FireEvent(OnChange);
}

void TZNRFontComboBox::MoveSelectionToTop() {
    const QVariant kind = currentData();
    if (const int earlier = findText(fontName_); earlier < usedCount_) {
        removeItem(earlier);
        --usedCount_;
    }
    insertItem(0, fontName_, kind);
    ++usedCount_;
    while (MaxUsed > 0 && usedCount_ > MaxUsed) removeItem(--usedCount_);
    setCurrentIndex(0);
}

QFont TZNRFontComboBox::FontOf(int index, bool inList) const {
    QFont result = font();
    if (!(inList ? ShowPreviewInList : ShowPreviewInEdit) || KindOf(index) == ftTrueTypeSymbol) return result;
    result.setFamilies({itemText(index)});
    if (inList) result.setPointSize(PrevieInListFontSize);
    return result;
}

int TZNRFontComboBox::MeasureItem(int index) const {
    const int textHeight = QFontMetrics(FontOf(index, true)).height();
    return ShowPreviewInList ? textHeight + 2 : std::max(ItemHeight, textHeight);
}

void TZNRFontComboBox::DrawItem(QPainter& painter, const QRect& rect, int index, bool inList,
                                const QColor& color) const {
    const PainterState state(painter);
    if (ShowImagesFontType) {
        const QRect column(rect.left() + 2, rect.top(), kGlyphSide, rect.height());
        DrawKindGlyph(painter, CenteredIn(column, {kGlyphSide, kGlyphSide}), KindOf(index));
    }
    painter.setFont(FontOf(index, inList));
    painter.setPen(color);
    painter.drawText(rect.adjusted(ShowImagesFontType ? 20 : 4, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                     itemText(index));
}

void TZNRFontComboBox::paintEvent(QPaintEvent*) {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0) return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, field.adjusted(-2, 0, 0, 0), currentIndex(), false, palette().color(QPalette::Text));
}

}  // namespace qm
