// psd_layers IN OUT   reads the layers of a PSD file in their own pixel format, prints one line on each, and writes
//                     them again with the file's merged picture
#include <iostream>

#include "platform/io/file_stream.h"
#include "specialformats/psd/psd_format.h"

int main(int argc, char** argv) try {
    using namespace qm;
    if (argc != 3) throw Exception("Usage: psd_layers IN OUT");
    TIOParamsVals params;
    params.NativePixelFormat = true;
    TIEProgressState progress;
    TIEBitmap merged;
    TFileStream in(argv[1]);
    const PsdLayerList layers = PsdReadLayeredImage(in, merged, params, progress);
    in.SetPosition(0);
    PsdReadImage(in, merged, params, false, progress);

    std::vector<const TIELayer*> written;
    for (const auto& layer : layers) {
        std::cout << (layer->IsMask ? "mask" : layer->Name.toStdString()) << ' ' << layer->GetWidth() << 'x'
                  << layer->GetHeight() << " at " << layer->PosX << ',' << layer->PosY << " opacity "
                  << layer->Transparency << (layer->Visible ? "\n" : " hidden\n");
        written.push_back(layer.get());
    }
    TFileStream out(argv[2], FileMode::Create);
    PsdWriteLayeredImage(out, merged, written, params, progress);
    out.Close();
    return progress.Aborted() ? 1 : 0;
} catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
}
