#include "imageio/metafile/metafile.h"

#include "imageio/metafile/player.h"

namespace qm {

TMetafile TMetafile::Read(TStream& stream) {
    using namespace std::string_view_literals;
    ByteReader in(stream);
    TMetafile file;
    // An enhanced file opens with a record of type 1. In the other, these bytes hold the header's size too.
    file.contents_ = StartsWith(in.Peek(4), "\1\0\0\0"sv) ? metafile::ReadEmf(in) : metafile::ReadWmf(in);
    return file;
}

QImage TMetafile::Render(QSize size, TColor background, QDeadlineTimer deadline) const {
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull()) throw EOutOfMemory();
    picture.fill(ToQColor(background));
    if (!GetSize().isEmpty()) {
        metafile::Player player(picture, deadline);
        IsEnhanced() ? PlayEmf(contents_, player) : PlayWmf(contents_, player);
    }
    return picture;
}

}  // namespace qm
