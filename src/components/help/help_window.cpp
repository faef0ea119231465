#include "components/help/help_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <utility>

namespace qm {

HelpWindow::HelpWindow(HelpIndex index, QWidget* owner)
    : QWidget(owner, Qt::Window), index_(std::move(index)), browser_(new QTextBrowser(this)) {
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 620);
    browser_->setAccessibleName("Help page");
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->document()->setDocumentMargin(18);
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle() + " - Help"); });

    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction("Back", QKeySequence::Back, browser_, &QTextBrowser::backward);
    QAction* forward = bar->addAction("Forward", QKeySequence::Forward, browser_, &QTextBrowser::forward);
    bar->addAction("Contents", this, [this] { browser_->setSource(index_.Contents()); });
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* keywords = new QComboBox(bar);
    keywords->setAccessibleName("Index");
    keywords->setPlaceholderText("Index");
    keywords->addItems(index_.Keywords());
    connect(keywords, &QComboBox::textActivated, this,
            [this](const QString& keyword) { ShowPage(index_.ByKeyword(keyword)); });
    bar->addSeparator();
    bar->addWidget(keywords);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(browser_);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
}

void HelpWindow::ShowPage(const QUrl& page) {
    browser_->setSource(page);
    browser_->setFocus();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

}  // namespace qm
