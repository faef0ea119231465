// The I/O component's screen capture.
#include "imageio/lumivex_io.h"
#include "imageio/screen/screen_grab.h"
#include "platform/desktop/desktop.h"

namespace qm {

void TLumivexIO::CaptureScreen(TIECaptureSource source, int cursor) {
    if (!PrepareBitmap()) return;
    Perform([this, source, cursor] {
        BeginWork();
        const QImage image = GrabScreen(source, cursor);
        if (image.isNull()) {
            Aborting = true;
            return;
        }
        GetIEBitmap()->RemoveAlphaChannel();
        AssignScreenImage(*GetIEBitmap(), image);
        const QSize dpi = Desktop::Get()->GetDpi();
        Params.SetDpiX(dpi.width());
        Params.SetDpiY(dpi.height());
        Update();
    });
}

}  // namespace qm
