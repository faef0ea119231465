#include "components/help/help_viewer.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include "components/help/help_window.h"

namespace qm {
namespace {

constexpr char kContextProperty[] = "HelpContext";

bool IsHelpKey(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return key.key() == Qt::Key_F1 && key.modifiers() == Qt::NoModifier;
}

// A tool button never has the focus, so there the pointer tells what the user is asking about.
int ContextOfHelpKey(const QWidget& focused) {
    const QWidget* pointed = QApplication::widgetAt(QCursor::pos());
    const bool onToolButton = pointed && pointed->window() == focused.window() &&
                              pointed->inherits("QAbstractButton") && !(pointed->focusPolicy() & Qt::ClickFocus);
    const int pointedContext = onToolButton ? GetHelpContext(pointed) : 0;
    return pointedContext != 0 ? pointedContext : GetHelpContext(&focused);
}

}  // namespace

void SetHelpContext(QWidget* control, int context) {
    control->setProperty(kContextProperty, context);
}

int GetHelpContext(const QWidget* control) {
    for (; control; control = control->isWindow() ? nullptr : control->parentWidget()) {
        if (const int context = control->property(kContextProperty).toInt()) return context;
    }
    return 0;
}

THtmlHelpViewer::THtmlHelpViewer(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

void THtmlHelpViewer::ShowTableOfContents() {
    Show(&HelpIndex::Contents);
}

void THtmlHelpViewer::ShowHelp(const QString& keyword) {
    Show([&](const HelpIndex& index) { return index.ByKeyword(keyword); });
}

void THtmlHelpViewer::DisplayTopic(const QString& topic) {
    Show([&](const HelpIndex& index) { return index.ByTopic(topic); });
}

void THtmlHelpViewer::DisplayHelpByContext(int context, const QString& file) {
    if (!file.isEmpty()) {
        if (!QFile::exists(file)) return;
        HelpFile = file;
    }
    Show([context](const HelpIndex& index) { return index.ByContext(context); });
}

void THtmlHelpViewer::SoftShutDown() {
    delete window_;
}

void THtmlHelpViewer::ShutDown() {
    SoftShutDown();
    qApp->removeEventFilter(this);
}

QUrl THtmlHelpViewer::GetShownPage() const {
    return window_ && window_->isVisible() ? static_cast<const HelpWindow&>(*window_).GetPage() : QUrl();
}

void THtmlHelpViewer::Show(const std::function<QUrl(const HelpIndex&)>& choosePage) {
    const auto index = HelpIndex::Load(HelpFile);
    if (!index) return;
    // A modal dialog blocks every window that it does not own.
    QWidget* owner = QApplication::activeModalWidget();
    if (window_ && (window_->parentWidget() != owner || shownFile_ != HelpFile)) SoftShutDown();
    if (!window_) window_ = new HelpWindow(*index, owner);
    shownFile_ = HelpFile;
    static_cast<HelpWindow&>(*window_).ShowPage(choosePage(*index));
}

bool THtmlHelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (!IsHelpKey(*event) || !watched->isWidgetType()) return false;
    const int context = ContextOfHelpKey(static_cast<const QWidget&>(*watched));
    if (context != 0) DisplayHelpByContext(context);
    return context != 0;
}

}  // namespace qm
