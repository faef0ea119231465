// The window in which help pages are read.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include "components/help/help_index.h"

namespace qm {

class HelpWindow : public QWidget {
public:
    HelpWindow(HelpIndex index, QWidget* owner);

    void ShowPage(const QUrl& page);
    QUrl GetPage() const { return browser_->source(); }

private:
    HelpIndex index_;
    QTextBrowser* browser_;
};

}  // namespace qm
