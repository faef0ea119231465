// The dialog for the name and the type of a picture that is to be mailed.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>

namespace qm {

class TMailToForm : public QDialog {
public:
    // The types are those of a file dialog's filter: descriptions and masks in turn, with "|" between them.
    explicit TMailToForm(const QString& filter, QWidget* parent = nullptr);

    QComboBox* const comboType = new QComboBox(this);
    QLineEdit* const edFileName = new QLineEdit("Image", this);
    QStringList TypeMasks;  // one for each item of comboType

    // With the type's extension, and without a path.
    QString GetAttachmentName() const;

    // Modal, over its parent. True for OK, which is refused until the name is valid.
    bool Execute();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CheckFileName();
};

}  // namespace qm
