// Runs the open or the save dialog once, for the desktop tests.
//
//     file_dialog open FOLDER
//     file_dialog save FOLDER PICTURE TYPE   (saves the picture where the dialog says)
//
// It prints a line of JSON whenever the texts or the places of the enabled controls change, and one with the result.
#include <QApplication>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QTimer>
#include <iostream>

#include "dialogs/dialogs_startup.h"
#include "dialogs/file/save_dialog.h"
#include "imageio/lumivex_io.h"

namespace {

using namespace qm;

QJsonArray OnScreen(const QWidget& widget, const QRect& rect) {
    const QPoint corner = widget.mapToGlobal(rect.topLeft());
    return {corner.x(), corner.y(), rect.width(), rect.height()};
}

// Only of the active window: until a window is that, the window manager may still move it.
QJsonObject StateOf(const QWidget& window) {
    QJsonObject places;
    QJsonObject texts;
    for (const QWidget* control : QApplication::allWidgets()) {
        if (!control->isVisible() || !control->isEnabled() || !control->isActiveWindow()) continue;
        places[control->objectName()] = OnScreen(*control, control->rect());
        texts[control->objectName()] = control->property("text").toString();
    }
    if (!window.isActiveWindow()) return {{"places", places}, {"texts", texts}};

    const auto* list = window.findChild<QListView*>("listView");
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        const QModelIndex item = list->model()->index(row, 0, list->rootIndex());
        places[item.data().toString()] = OnScreen(*list->viewport(), list->visualRect(item));
    }
    return {{"places", places}, {"texts", texts}};
}

void Print(const QJsonObject& line) {
    std::cout << QJsonDocument(line).toJson(QJsonDocument::Compact).toStdString() << std::endl;
}

bool Run(TOpenLumivexDialog& dialog, const QString& folder) {
    QJsonObject printed;
    QTimer watch;
    watch.callOnTimeout([&] {
        if (!dialog.GetWindow()) return;
        const QJsonObject state = StateOf(*dialog.GetWindow());
        if (std::exchange(printed, state) != state) Print(state);
    });
    watch.start(20);
    dialog.OnShow = [&] { static_cast<QFileDialog*>(dialog.GetWindow())->setViewMode(QFileDialog::List); };
    dialog.SetInitialDir(folder);
    return dialog.Execute();
}

QString Open(const QString& folder) {
    TOpenLumivexDialog dialog;
    dialog.Title = "Open Image";
    return Run(dialog, folder) ? dialog.GetFileName() : QString();
}

QString Save(const QString& folder, const QString& picture, const QString& type) {
    TLumivexIO io;
    io.LoadFromFile(picture);
    TSaveLumivexDialog dialog;
    dialog.Title = "Save Picture As";
    dialog.DefaultExt = ".jpg";
    dialog.Options = {ofOverwritePrompt, ofHideReadOnly};
    dialog.SetFilterIndex(FindFilterIndex(BuildFilter(FileAccess::Save, msEnglish), type));
    dialog.SetAttachedLumivexIO(&io);
    if (!Run(dialog, folder)) return {};
    io.SaveToFile(dialog.GetFileName());
    return dialog.GetFileName();
}

}  // namespace

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    IEDialogsInitialization();
    const QStringList words = QApplication::arguments();
    const bool saving = words.value(1) == "save";
    Print({{"chosen", saving ? Save(words.value(2), words.value(3), words.value(4)) : Open(words.value(2))}});
    IEDialogsFinalization();
}
