// The files that were used last: kept in the registry, and offered as numbered menu items.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace qm {

using TMRUMenuEvent = std::function<void(const QString& fileName)>;

class TMostRecentFiles : public QObject {
public:
    static constexpr int kMostFiles = 8;
    static constexpr int kItemTag = 0xBAD1DEA;

    // An owner that is a window also owns the message about a missing file.
    explicit TMostRecentFiles(QObject* owner = nullptr) : QObject(owner) {}
    // The only time that the list is written.
    ~TMostRecentFiles() override;

    int MenuPosition = 0;             // where the items go among the menu's own
    bool RemoveMissingFiles = false;  // when the list is read

    // Without this handler the items do nothing.
    TMRUMenuEvent OnMenuClick;
    // Takes the place of the message. Either way the file then leaves the list.
    TMRUMenuEvent OnFileNotExist;

    // The most recent comes first.
    const QStringList& GetFileList() const { return fileList_; }
    // Does nothing without an OwnerMenuItem.
    void AddRecentFile(const QString& fileName);

    // Setting it reads the list anew.
    QString GetRegPath() const { return regPath_; }
    void SetRegPath(const QString& path);

    // From 1 to kMostFiles. A longer list is cut at the next AddRecentFile.
    int GetMaxFiles() const { return maxFiles_; }
    void SetMaxFiles(int count);
    bool GetShowFullPath() const { return showFullPath_; }
    void SetShowFullPath(bool show);

    // The submenu that shows the list, and a pop-up menu that repeats it.
    QMenu* GetOwnerMenuItem() const { return ownerMenuItem_; }
    void SetOwnerMenuItem(QMenu* menu);
    QMenu* GetOwnerMenu() const { return ownerMenu_; }
    void SetOwnerMenu(QMenu* menu);

private:
    bool HasRegPath() const { return !regPath_.trimmed().isEmpty(); }
    void ReadRegistry();
    void WriteRegistry() const;

    void RebuildMenu();
    // An empty file name makes a separator.
    void InsertItem(int position, const QString& caption = {}, const QString& fileName = {});
    void ItemClicked(const QString& fileName);
    void ReportMissing(const QString& fileName);

    QStringList fileList_;
    QString regPath_;
    int maxFiles_ = 4;
    bool showFullPath_ = false;
    QPointer<QMenu> ownerMenuItem_;
    QPointer<QMenu> ownerMenu_;
};

}  // namespace qm
