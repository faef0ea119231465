#include "components/recent/recent_files.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <algorithm>

#include "components/notify_event.h"
#include "components/tag.h"
#include "platform/settings/registry.h"

namespace qm {
namespace {

QString ValueName(int index) {
    return QString("MRU%1").arg(index + 1);
}

// The item whose click is being handled may be among them, so none is deleted at once.
void RemoveItems(QMenu* menu) {
    if (!menu) return;
    for (QAction* item : menu->actions()) {
        if (GetTag(item) != TMostRecentFiles::kItemTag) continue;
        menu->removeAction(item);
        item->deleteLater();
    }
}

}  // namespace

TMostRecentFiles::~TMostRecentFiles() {
    if (HasRegPath()) WriteRegistry();
}

void TMostRecentFiles::AddRecentFile(const QString& fileName) {
    if (!ownerMenuItem_ || fileList_.indexOf(fileName) == 0) return;
    fileList_.removeAll(fileName);
    fileList_.prepend(fileName);
    fileList_ = fileList_.mid(0, maxFiles_);
    RebuildMenu();
}

void TMostRecentFiles::SetRegPath(const QString& path) {
    regPath_ = path;
    if (!HasRegPath()) return;
    ReadRegistry();
    RebuildMenu();
}

void TMostRecentFiles::SetMaxFiles(int count) {
    maxFiles_ = std::clamp(count, 1, kMostFiles);
}

void TMostRecentFiles::SetShowFullPath(bool show) {
    if (std::exchange(showFullPath_, show) != show) RebuildMenu();
}

void TMostRecentFiles::SetOwnerMenuItem(QMenu* menu) {
    RemoveItems(std::exchange(ownerMenuItem_, menu));
    RebuildMenu();
}

void TMostRecentFiles::SetOwnerMenu(QMenu* menu) {
    RemoveItems(std::exchange(ownerMenu_, menu));
    RebuildMenu();
}

void TMostRecentFiles::ReadRegistry() {
    fileList_.clear();
    const Registry registry;
    for (int index = 0; index < maxFiles_ && registry.ValueExists(regPath_, ValueName(index)); ++index) {
        const QString fileName = registry.ReadString(regPath_, ValueName(index)).value_or(QString());
        if (fileName.trimmed().isEmpty() || (RemoveMissingFiles && !QFileInfo::exists(fileName))) continue;
        fileList_.append(fileName);
    }
}

void TMostRecentFiles::WriteRegistry() const {
    Registry registry;
    for (int index = 0; index < maxFiles_; ++index) {
        registry.WriteString(regPath_, ValueName(index), fileList_.value(index));
    }
    registry.Save();
}

void TMostRecentFiles::RebuildMenu() {
    if (!ownerMenuItem_) return;
    RemoveItems(ownerMenuItem_);
    RemoveItems(ownerMenu_);
    if (fileList_.isEmpty()) return;

    const QList<QAction*> others = ownerMenuItem_->actions();
    const int start = std::clamp<int>(MenuPosition, 0, others.size());
    const auto needsSeparator = [&](int neighbour) {
        return others.value(neighbour) && !others[neighbour]->isSeparator();
    };
    int position = start;
    if (needsSeparator(start - 1)) InsertItem(position++);
    for (int index = 0; index < fileList_.size(); ++index) {
        QString shown = showFullPath_ ? fileList_[index] : QFileInfo(fileList_[index]).fileName();
        InsertItem(position++, QString("&%1  ").arg(index + 1) + shown.replace('&', "&&"), fileList_[index]);
    }
    if (needsSeparator(start)) InsertItem(position);
}

void TMostRecentFiles::InsertItem(int position, const QString& caption, const QString& fileName) {
    for (QMenu* menu : {GetOwnerMenuItem(), GetOwnerMenu()}) {
        if (!menu) continue;
        auto* item = new QAction(caption, menu);
        SetTag(item, kItemTag);
        item->setSeparator(fileName.isEmpty());
        connect(item, &QAction::triggered, this, [this, fileName] { ItemClicked(QString(fileName)); });
        menu->insertAction(menu->actions().value(position), item);
    }
}

void TMostRecentFiles::ItemClicked(const QString& fileName) {
    if (!OnMenuClick) return;
    if (QFileInfo::exists(fileName)) {
        AddRecentFile(fileName);
        FireEvent(OnMenuClick, fileName);
    } else {
        ReportMissing(fileName);
        fileList_.removeAll(fileName);
        RebuildMenu();
    }
}

void TMostRecentFiles::ReportMissing(const QString& fileName) {
    if (OnFileNotExist) return FireEvent(OnFileNotExist, fileName);
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                    "The file ...\n\"" + fileName + "\"\nno longer exists.", QMessageBox::Ok,
                    qobject_cast<QWidget*>(parent()));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace qm
