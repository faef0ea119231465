#include "dialogs/file/file_filter.h"

#include "dialogs/messages/message_table.h"
#include "imagecore/streams/file_names.h"
#include "imageio/io_startup.h"
#include "imageio/registry/format_registry.h"

namespace qm {
namespace {

QString Entry(const QString& description, const QStringList& patterns) {
    return QStringLiteral("%1 (%2)|%2").arg(description, patterns.join(';'));
}

QStringList PatternsOf(const TIEFileFormatInfo& format) {
    QStringList patterns = format.Extensions.toLower().split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) pattern.prepend("*.");
    return patterns;
}

}  // namespace

QString BuildFilter(FileAccess access, TMsgLanguage language) {
    EnsureImageIOInstalled();
    UpdateGifFormatCallbacks();
    const Messages text{language};
    QStringList entries;
    QStringList common;
    for (const TIEFileFormatInfo* format : RegisteredFormats()) {
        const QStringList patterns = PatternsOf(*format);
        if (patterns.isEmpty() || (access == FileAccess::Open ? !format->ReadFunction : !format->WriteFunction))
            continue;
        entries << Entry(format->FullName, patterns);
        if (format->InternalFormat) common << patterns.first();
    }
    entries << Entry(text(msg::VideoForWindows), {"*.avi"});
    if (access == FileAccess::Save) return entries.join('|');

    entries << Entry("Mpeg", {"*.mpeg", "*.mpg"}) << Entry("Windows Media Video", {"*.wmv"});
    common += {"*.avi", "*.mpg", "*.wmv"};
    const QStringList general{Entry(text(msg::CommonGraphicFiles), common), Entry(text(msg::AllFiles), {"*.*"})};
    return (general + entries).join('|');
}

std::vector<FilterEntry> SplitFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    std::vector<FilterEntry> entries;
    for (qsizetype first = 0; first + 1 < parts.size(); first += 2) entries.push_back({parts[first], parts[first + 1]});
    return entries;
}

int FindFilterIndex(const QString& filter, const QString& fileName) {
    const QString extension = IEExtractFileExt(fileName.startsWith('.') ? fileName.mid(1) : fileName);
    const qsizetype position = std::max<qsizetype>(filter.indexOf(extension), 0);
    return static_cast<int>(filter.left(position).count('|') / 2 + 1);
}

QString FilterPattern(const QString& filter, int index) {
    return filter.split('|').value(2 * qsizetype{index} - 1);
}

QString FirstPatternExtension(const QString& patterns) {
    const QString first = patterns.section(';', 0, 0).trimmed();
    const qsizetype dot = first.indexOf('.');
    const QString extension = dot < 0 ? QString() : first.mid(dot);
    return extension.contains('*') || extension.contains('?') ? QString() : extension;
}

}  // namespace qm
