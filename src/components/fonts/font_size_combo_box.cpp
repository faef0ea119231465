#include "components/fonts/font_size_combo_box.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QSignalBlocker>
#include <set>

#include "components/notify_event.h"

namespace qm {
namespace {

std::set<int> SizesOf(const QString& family) {
    if (family.isEmpty() || QFontDatabase::styles(family).isEmpty()) return {};
    if (QFontDatabase::isSmoothlyScalable(family))
        return {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    const QList<int> strikes = QFontDatabase::pointSizes(family);
    return {strikes.begin(), strikes.end()};
}

}  // namespace

TZNRFontSizeComboBox::TZNRFontSizeComboBox(QWidget* parent) : QComboBox(parent) {
    setAccessibleName("Font size");
    setEditable(true);
    setInsertPolicy(NoInsert);
    setCompleter(nullptr);
    setMinimumContentsLength(3);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { FireEvent(OnChange); });
    connect(this, &QComboBox::activated, this, [this] {
        FireEvent(OnClick);
        FireEvent(OnChange);
    });
}

void TZNRFontSizeComboBox::SetFontName(const QString& name) {
    fontName_ = name;
    {
        const QSignalBlocker quiet(this);
        const QString text = currentText();
        clear();
        for (const int size : SizesOf(name)) addItem(QString::number(size));
        setCurrentIndex(findText(text));
        setEditText(text);
    }
    FireEvent(OnClick);
}

}  // namespace qm
