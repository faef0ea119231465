// Shows one of the I/O component's dialogs for a picture, and says where its controls are.
// Usage: io_dialog print|preview PICTURE
//        io_dialog options|full-options PICTURE TARGET   (saves the picture as TARGET after OK)
// It prints "at NAME X Y" for each named control, then "ready", and in the end "ok" or "cancel".

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>
#include <iostream>

#include "dialogs/dialogs_startup.h"
#include "imagecore/library/startup.h"
#include "imageio/io_startup.h"
#include "imageio/lumivex_io.h"

namespace {

using namespace qm;

// Offsets in the window, since the window manager may still be placing it.
void ReportControls(const QDialog& dialog) {
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        if (control->objectName().isEmpty()) continue;
        const QPoint middle = control->mapTo(&dialog, control->rect().center());
        std::cout << "at " << control->objectName().toStdString() << ' ' << middle.x() << ' ' << middle.y() << '\n';
    }
    std::cout << "ready" << std::endl;
}

bool SaveWithOptions(TLumivexIO& io, const QString& target, bool simplified) {
    io.SimplifiedParamsDialogs = simplified;
    io.PreviewsParams = {ioppDefaultLockPreview, ioppApplyButton};
    io.Params.FileType = FindFormatByExtension(QFileInfo(target).suffix())->FileType;
    if (!io.DoPreviews({ParamsDialogPage::All})) return false;
    io.SaveToFile(target);
    return true;
}

bool ShowDialog(TLumivexIO& io, const QStringList& arguments) {
    const QString kind = arguments.value(1);
    if (kind.endsWith("options")) return SaveWithOptions(io, arguments.value(3), kind == "options");
    io.DialogsMeasureUnit = ieduSelectableDefInches;
    return io.ShowPrintPreview(kind == "print" ? PrintDialogKind::Compact : PrintDialogKind::FullPreview,
                               arguments.value(2), true);
}

}  // namespace

int main(int argc, char** argv) try {
    const QApplication application(argc, argv);
    const LibrarySession library(
        {{LumivexIOInitialization, LumivexIOFinalization}, {IEDialogsInitialization, IEDialogsFinalization}});
    TLumivexIO io;
    io.LoadFromFile(QApplication::arguments().value(2));
    io.OnIOPreview = [](QDialog& dialog) {
        // Twice round the event loop, to come after the dialog's own first step.
        QTimer::singleShot(0, &dialog, [&] { QTimer::singleShot(0, &dialog, [&] { ReportControls(dialog); }); });
    };
    std::cout << (ShowDialog(io, QApplication::arguments()) ? "ok" : "cancel") << std::endl;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
}
