#include "dialogs/file/preview_window.h"

#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>
#include <QtMath>

#include "imageview/vector/lumivex_vect.h"

namespace qm {
namespace {

constexpr QSize kLeastSize{100, 100};

}  // namespace

void RunPreviewWindow(QWidget* owner, const QString& caption, const TIEBitmap& picture) {
    QDialog window(owner);
    window.setObjectName("PreviewForm");
    window.setWindowTitle(caption);

    auto* view = new TLumivexVect(&window);
    view->setObjectName("LumivexView");
    view->SetBorderStyle(bsNone);
    view->SetMouseInteract({miZoom, miScroll});
    view->SetCursor(crDefault);
    GivePreviewBackground(*view);

    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins({});
    layout->addWidget(view);

    const QSizeF wanted = QSizeF(picture.GetSize()) / window.devicePixelRatioF();
    const QRect screen = window.screen()->availableGeometry();
    window.resize(QSize(qCeil(wanted.width()), qCeil(wanted.height())).expandedTo(kLeastSize).boundedTo(screen.size()));
    window.move(screen.center() - window.rect().center());

    // The picture comes once the view has its size: scroll bars that appeared before would keep each other in place.
    window.setModal(true);
    window.show();
    view->GetIEBitmap()->Assign(picture);
    view->Update();
    window.exec();
}

}  // namespace qm
