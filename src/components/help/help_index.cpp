#include "components/help/help_index.h"

#include <QFile>
#include <QFileInfo>

namespace qm {
namespace {

QStringList ListIn(const QString& line, int field) {
    QStringList items = line.section('|', field, field).trimmed().split(',', Qt::SkipEmptyParts);
    for (QString& item : items) item = item.trimmed();
    return items;
}

}  // namespace

std::optional<HelpIndex> HelpIndex::Load(const QString& helpFile) {
    QFile file(helpFile);
    if (helpFile.isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    HelpIndex index;
    index.folder_ = QFileInfo(helpFile).absolutePath();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).section('#', 0, 0).trimmed();
        if (!line.isEmpty()) index.pages_.append({line.section('|', 0, 0).trimmed(), ListIn(line, 1), ListIn(line, 2)});
    }
    return index.pages_.isEmpty() ? std::nullopt : std::optional(index);
}

QUrl HelpIndex::UrlOf(const Page& page) const {
    const QString path = folder_ + '/' + page.File;
    return path.startsWith(':') ? QUrl("qrc" + path) : QUrl::fromLocalFile(path);
}

QUrl HelpIndex::ByTopic(const QString& topic) const {
    for (const Page& page : pages_) {
        if (page.File == topic) return UrlOf(page);
    }
    return Contents();
}

QUrl HelpIndex::ByContext(int context) const {
    for (const Page& page : pages_) {
        if (page.Contexts.contains(QString::number(context))) return UrlOf(page);
    }
    return Contents();
}

QUrl HelpIndex::ByKeyword(const QString& keyword) const {
    // In sorted order a keyword comes before those that only begin with it.
    for (const QString& candidate : Keywords()) {
        if (keyword.isEmpty() || !candidate.startsWith(keyword, Qt::CaseInsensitive)) continue;
        for (const Page& page : pages_) {
            if (page.Keywords.contains(candidate)) return UrlOf(page);
        }
    }
    return Contents();
}

QStringList HelpIndex::Keywords() const {
    QStringList keywords;
    for (const Page& page : pages_) keywords += page.Keywords;
    keywords.sort(Qt::CaseInsensitive);
    return keywords;
}

}  // namespace qm
