// Works the I/O component's modal dialogs from inside a test.
#pragma once

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "dialogs/dialogs_startup.h"
#include "imageio/lumivex_io.h"

namespace qm {

// The controls of one dialog, by name.
class Controls {
public:
    explicit Controls(QDialog& dialog) : Dialog(dialog) {}

    template <typename Control = QWidget>
    Control& Get(const QString& name) const {
        auto* control = dynamic_cast<Control*>(Dialog.findChild<QObject*>(name));
        if (!control) throw std::logic_error("No control " + name.toStdString());
        return *control;
    }

    std::string Text(const QString& name) const {
        const QWidget& control = Get(name);
        for (const char* property : {"currentText", "title", "text"}) {
            if (const QVariant text = control.property(property); text.isValid()) return text.toString().toStdString();
        }
        return {};
    }

    void Click(const QString& name) const { Get<QAbstractButton>(name).click(); }

    void Type(const QString& name, const QString& text) const {
        QTest::keyClick(&Get(name), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&Get(name), text);
    }

    void Choose(const QString& name, const QString& item) const {
        auto& list = Get<QComboBox>(name);
        ASSERT_GE(list.findText(item), 0) << item.toStdString();
        list.setCurrentText(item);
        Q_EMIT list.activated(list.currentIndex());
    }

    QDialog& Dialog;
};

using DialogScript = std::function<void(const Controls&)>;

// Runs `script` on the modal dialog that is opened next.
inline void OnNextDialog(DialogScript script) {
    QTimer::singleShot(0, [script] { script(Controls(*qobject_cast<QDialog*>(QApplication::activeModalWidget()))); });
}

class ModalDialogTest : public testing::Test {
protected:
    ModalDialogTest() {
        IEDialogsInitialization();
        io_.MsgLanguage = msEnglish;
        for (int y = 0; y < picture_.GetHeight(); ++y) {
            for (int x = 0; x < picture_.GetWidth() * 3; ++x)
                picture_.GetScanLine(y)[x] = x * (1 + x % 3) / 3 + y * y / 9;
        }
    }
    ~ModalDialogTest() override { IEDialogsFinalization(); }

    // Has `script` work the component's next dialog once that has filled itself; a dialog left open is cancelled.
    void Drive(DialogScript script) {
        io_.OnIOPreview = [script](QDialog& dialog) {
            const auto run = [script, &dialog] {
                script(Controls(dialog));
                if (dialog.isVisible()) dialog.reject();
            };
            QTimer::singleShot(0, &dialog, [run, &dialog] { QTimer::singleShot(0, &dialog, run); });
        };
    }

    TIEBitmap picture_{120, 60, ie24RGB};
    TLumivexIO io_{picture_};
};

}  // namespace qm
