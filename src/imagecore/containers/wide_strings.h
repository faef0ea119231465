// A list of texts, such as the names chosen in the open dialog.
#pragma once

#include <QStringList>

namespace qm {

class TIEWideStrings {
public:
    int GetCount() const { return static_cast<int>(strings_.size()); }
    // Empty outside the list.
    QString GetString(int index) const { return strings_.value(index); }

    void Add(const QString& text) { strings_.append(text); }
    void Clear() { strings_.clear(); }

private:
    QStringList strings_;
};

}  // namespace qm
