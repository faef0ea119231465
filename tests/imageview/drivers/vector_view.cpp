// Drives the vector view for the tests:
//
//     vector_view sheet PROJECT PICTURE   saves every kind: plain, with shadows, transparent, and both
//     vector_view resave IN OUT           reads an object stream and writes it in the current version
//     vector_view window PROJECT          shows a view: F5 to F8 choose box, text, memo and editing, and F12 saves
#include <QApplication>
#include <QShortcut>
#include <cstdio>

#include "imageio/io_startup.h"
#include "imageview/vector/lumivex_vect.h"
#include "platform/io/atomic_file.h"
#include "support/sample_objects.h"

namespace qm {
namespace {

void SaveSheet(TLumivexVect& view, const QString& project, const QString& picture) {
    const QSize quarter = kSampleCell * 4;
    TIEBitmap& image = *view.GetIEBitmap();
    image.Assign(PlainPicture(2 * quarter.width(), 2 * quarter.height(), clWhite));
    for (int y = 40; y < image.GetHeight(); y += kSampleCell.height()) {
        image.FillRect(0, y, image.GetWidth() - 1, y + 8, clSkyBlue);
    }
    for (int variant = 0; variant < 4; ++variant) {
        const int first = view.GetObjectsCount();
        AddSampleObjects(view.Objects(), {variant % 2 * quarter.width(), variant / 2 * quarter.height()});
        for (int hobj = first; hobj < view.GetObjectsCount(); ++hobj) {
            view.GetObjSoftShadow(hobj) = {.Enabled = variant % 2 == 1, .OffsetX = 3, .OffsetY = 4};
            view.SetObjTransparency(hobj, variant < 2 ? 255 : 128);
        }
    }
    view.SaveProjectToFile(project);
    TIEBitmap flat;
    view.DrawLayersTo(flat);
    if (!flat.GetTBitmap().GetImage().save(picture)) throw Exception("Cannot save " + picture);
}

void Resave(TLumivexVect& view, const QString& in, const QString& out) {
    if (!view.LoadObjectsFromFile(in)) throw Exception("No object stream");
    AtomicFileStream file(out);
    view.SaveObjectsToStream(file);
    file.Commit();
}

void RunWindow(TLumivexVect& view, const QString& project) {
    view.GetIEBitmap()->Assign(PlainPicture(600, 400, clWhite));
    view.SetBorderStyle(bsNone);
    view.SetObjFont(iehTemplate, {.Height = -20, .Color = clBlue});
    view.SetObjBrushColor(iehTemplate, clYellow);
    view.SetObjBrushStyle(iehTemplate, bsSolid);
    view.SetObjMemoFixedFormat(iehTemplate, false);
    for (const auto& [key, mode] : {std::pair{Qt::Key_F5, mivNewBox}, std::pair{Qt::Key_F6, mivNewText},
                                    std::pair{Qt::Key_F7, mivNewMemo}, std::pair{Qt::Key_F8, mivEditObjects}}) {
        new QShortcut(key, &view, [&view, chosen = mode] { view.SetMouseInteractVt({chosen}); });
    }
    new QShortcut(Qt::Key_F12, &view, [&] { view.SaveProjectToFile(project); });
    view.setWindowTitle("Vector view");
    view.resize(600, 400);
    view.show();
    QApplication::exec();
}

void Run(const QStringList& words) {
    EnsureImageIOInstalled();
    TLumivexVect view;
    if (words.value(1) == "sheet") return SaveSheet(view, words.value(2), words.value(3));
    if (words.value(1) == "resave") return Resave(view, words.value(2), words.value(3));
    if (words.value(1) == "window") return RunWindow(view, words.value(2));
    throw Exception("Unknown command");
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    try {
        qm::Run(QApplication::arguments());
        return 0;
    } catch (const qm::Exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
