#include "imagecore/picture_codec.h"

#include "platform/errors.h"

namespace qm {
namespace {

std::unique_ptr<PictureCodec>& InstalledCodec() {
    static std::unique_ptr<PictureCodec> codec;
    return codec;
}

}  // namespace

void PictureCodec::Install(std::unique_ptr<PictureCodec> codec) {
    InstalledCodec() = std::move(codec);
}

bool PictureCodec::IsInstalled() {
    return InstalledCodec() != nullptr;
}

const PictureCodec& PictureCodec::Instance() {
    if (!IsInstalled()) throw Exception(QStringLiteral("The picture formats have not been initialised"));
    return *InstalledCodec();
}

}  // namespace qm
