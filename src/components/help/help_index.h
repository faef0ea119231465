// A help file: the list of the HTML pages that lie beside it, with their context numbers and keywords.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace qm {

// One line for each page: "file | context numbers | keywords", the last two separated by commas. The first page is
// the table of contents, and "#" starts a comment.
class HelpIndex {
public:
    // Nothing when the file cannot be read or names no page.
    static std::optional<HelpIndex> Load(const QString& helpFile);

    // These fall back to the table of contents.
    QUrl Contents() const { return UrlOf(pages_.front()); }
    QUrl ByTopic(const QString& topic) const;
    QUrl ByContext(int context) const;
    // The page of that keyword, else of the first keyword that begins with it; case does not matter.
    QUrl ByKeyword(const QString& keyword) const;

    QStringList Keywords() const;

private:
    struct Page {
        QString File;
        QStringList Contexts;
        QStringList Keywords;
    };

    QUrl UrlOf(const Page& page) const;

    QString folder_;
    QList<Page> pages_;
};

}  // namespace qm
