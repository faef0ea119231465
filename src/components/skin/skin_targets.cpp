#include "components/skin/skin_targets.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace qm::skin {
namespace {

// The first match counts.
constexpr struct {
    const char* ClassName;
    TSkinControl Kind;
} kControlClasses[] = {
    {"QMenuBar", xcMainMenu},         {"QMenu", xcPopupMenu},     {"QToolBar", xcControlbar},
    {"QToolBarSeparator", xcToolbar}, {"QComboBox", xcCombo},     {"QListView", xcListBox},
    {"QTreeView", xcTreeView},        {"QTableView", xcListView}, {"QPlainTextEdit", xcMemo},
    {"QTextEdit", xcRichEdit},        {"QCheckBox", xcCheckBox},  {"QRadioButton", xcRadioButton},
    {"QAbstractSpinBox", xcUpDown},   {"QGroupBox", xcGroupBox},  {"QProgressBar", xcProgressBar},
    {"QToolButton", xcSpeedButton},
};

bool IsInside(const QWidget& widget, const char* className) {
    return widget.parentWidget() && widget.parentWidget()->inherits(className);
}

// The edit of a combo box, say, is painted along with the box.
bool IsPartOfControl(const QWidget& widget) {
    for (const char* host : {"QComboBox", "QComboBoxPrivateContainer", "QAbstractSpinBox", "QLineEdit", "QTabBar"}) {
        if (IsInside(widget, host)) return !widget.inherits("QMenu");
    }
    return false;
}

bool IsPanel(const QWidget& widget) {
    const auto* frame = qobject_cast<const QFrame*>(&widget);
    if (!frame || frame->inherits("QAbstractScrollArea")) return false;
    const QFrame::Shape shape = frame->frameShape();
    return shape == QFrame::Panel || shape == QFrame::WinPanel || shape == QFrame::StyledPanel;
}

}  // namespace

std::optional<TSkinControl> KindOfControl(const QWidget& widget) {
    if (IsPartOfControl(widget)) return std::nullopt;
    if (widget.inherits("QToolButton") && IsInside(widget, "QToolBar")) return xcToolbar;
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return button->icon().isNull() ? xcButton : xcBitBtn;
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        if (IsInside(widget, "QKeySequenceEdit")) return xcHotKey;
        return edit->inputMask().isEmpty() ? xcEdit : xcMaskEdit;
    }
    for (const auto& [className, kind] : kControlClasses) {
        if (widget.inherits(className)) return kind;
    }
    return IsPanel(widget) ? std::optional(xcPanel) : std::nullopt;
}

TSkinContainer KindOfContainer(const QWidget& widget) {
    if (widget.inherits("QToolBar")) return xccToolbar;
    if (widget.isWindow()) return xccForm;
    if (widget.inherits("QGroupBox")) return xccGroupBox;
    if (IsInside(widget, "QStackedWidget")) return xccTabSheet;
    if (widget.parentWidget() && IsInside(*widget.parentWidget(), "QScrollArea")) return xccScrollBox;
    return widget.inherits("QFrame") && !IsPanel(widget) ? xccFrame : xccPanel;
}

QWidget* FormOf(QWidget& widget) {
    QWidget* form = widget.window();
    while (form->parentWidget() && (form->inherits("QMenu") || form->inherits("QToolBar"))) {
        form = form->parentWidget()->window();
    }
    return form;
}

}  // namespace qm::skin
