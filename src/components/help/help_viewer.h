// Shows the program's help: by context number, topic or keyword, and for F1 on any control that names a context.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace qm {

class HelpIndex;

// The context of a control is its own, or else that of its nearest ancestor in the same window; 0 is none.
void SetHelpContext(QWidget* control, int context);
int GetHelpContext(const QWidget* control);

// F1 works for as long as a viewer lives. When the help file is missing, nothing is shown.
class THtmlHelpViewer : public QObject {
public:
    explicit THtmlHelpViewer(QObject* parent = nullptr);
    ~THtmlHelpViewer() override { SoftShutDown(); }

    QString HelpFile = ":/components/help/help.index";  // see HelpIndex

    static QString GetViewerName() { return "HtmlHelp"; }
    static QStringList GetHelpStrings(const QString& keyword) { return {GetViewerName() + ": " + keyword}; }

    void ShowTableOfContents();
    void ShowHelp(const QString& keyword);
    void DisplayTopic(const QString& topic);
    // A file that is given becomes the help file.
    void DisplayHelpByContext(int context, const QString& file = {});

    // Closes the help window.
    void SoftShutDown();
    // Also stops listening for F1.
    void ShutDown();

    // Empty while no help is showing.
    QUrl GetShownPage() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const std::function<QUrl(const HelpIndex&)>& choosePage);

    QPointer<QWidget> window_;
    QString shownFile_;
};

}  // namespace qm
