#include "platform/desktop/x11/screen_pixels.h"

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

#include "platform/arithmetic.h"

namespace qm::x11 {
namespace {

constexpr std::uint32_t kAllPlanes = ~0U;

const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
    for (auto depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem > 0; xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem > 0; xcb_visualtype_next(&visual)) {
            if (visual.data->visual_id == screen.root_visual) return visual.data;
        }
    }
    return nullptr;
}

QImage::Format ScreenFormat(const Connection& x) {
    const auto* visual = RootVisual(x.Screen());
    if (visual == nullptr || xcb_get_setup(x.Handle())->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return QImage::Format_Invalid;
    }
    switch (visual->red_mask) {
        case 0x00FF0000: return QImage::Format_RGB32;
        case 0x000000FF: return QImage::Format_RGBX8888;
        case 0x3FF00000: return QImage::Format_RGB30;
        case 0x000003FF: return QImage::Format_BGR30;
        case 0x0000F800: return QImage::Format_RGB16;
        case 0x00007C00: return QImage::Format_RGB555;
        default: return QImage::Format_Invalid;
    }
}

// Memory is shared by passing a file handle, which only a local socket carries.
bool CanShareMemory(const Connection& x) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(xcb_get_file_descriptor(x.Handle()), reinterpret_cast<sockaddr*>(&address), &length);
    const auto* extension = xcb_get_extension_data(x.Handle(), &xcb_shm_id);
    if (address.ss_family != AF_UNIX || extension == nullptr || extension->present == 0) return false;
    const auto version = x.Ask<xcb_shm_query_version, xcb_shm_query_version_reply>();
    return version && std::pair(version->major_version, version->minor_version) >= std::pair<uint16_t, uint16_t>(1, 2);
}

QImage ReadPlain(const Connection& x, const QRect& area, QImage::Format format) {
    const auto reply = x.Ask<xcb_get_image, xcb_get_image_reply>(XCB_IMAGE_FORMAT_Z_PIXMAP, x.Root(), area.x(),
                                                                 area.y(), area.width(), area.height(), kAllPlanes);
    QImage image(area.size(), format);
    if (!reply || image.isNull() || xcb_get_image_data_length(reply.get()) != image.sizeInBytes()) return {};
    std::memcpy(image.bits(), xcb_get_image_data(reply.get()), image.sizeInBytes());
    return image;
}

// The server leaves the unused bits of a pixel undefined; Qt reads them as alpha.
void MakeOpaque(QImage& image) {
    if (image.depth() != 32) return;
    const bool deep = image.format() == QImage::Format_RGB30 || image.format() == QImage::Format_BGR30;
    const std::uint32_t unused = deep ? 0xC0000000 : 0xFF000000;
    const std::span pixels(reinterpret_cast<std::uint32_t*>(image.bits()), image.sizeInBytes() / 4);
    for (auto& pixel : pixels) pixel |= unused;
}

}  // namespace

// Memory that the server writes into and we read.
struct ScreenReader::Segment {
    Segment(const Connection& connection, std::size_t size) : X(connection), Size(size) {
        const int file = memfd_create("screen", MFD_CLOEXEC);
        if (file < 0) return;
        if (ftruncate(file, static_cast<off_t>(size)) == 0) {
            Address = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        }
        // The request closes the file, whatever comes of it.
        Attached = X.Do<xcb_shm_attach_fd_checked>(Id, file, false);
    }

    ~Segment() {
        if (Attached) X.Do<xcb_shm_detach_checked>(Id);
        if (Address != MAP_FAILED) munmap(Address, Size);
    }

    bool IsUsable() const { return Attached && Address != MAP_FAILED; }

    const Connection& X;
    const std::size_t Size;
    const xcb_shm_seg_t Id = xcb_generate_id(X.Handle());
    void* Address = MAP_FAILED;
    bool Attached = false;
};

QImage ScreenReader::Read(const QRect& area) {
    const QImage::Format format = ScreenFormat(x_);
    if (format == QImage::Format_Invalid || area.isEmpty()) return {};
    QImage image = CanShareMemory(x_) ? ReadShared(area, format) : QImage();
    if (image.isNull()) image = ReadPlain(x_, area, format);
    MakeOpaque(image);
    return std::move(image).convertToFormat(QImage::Format_RGB32);
}

// The picture is the shared memory itself, so nothing is copied.
QImage ScreenReader::ReadShared(const QRect& area, QImage::Format format) {
    const qsizetype stride = CeilDiv(area.width() * QImage::toPixelFormat(format).bitsPerPixel(), 32) * 4;
    const std::size_t size = CheckedSize(stride, area.height());
    using Share = std::shared_ptr<Segment>;
    const Share segment = FreeSegment(size);
    if (!segment->IsUsable()) return {};

    const auto reply =
        x_.Ask<xcb_shm_get_image, xcb_shm_get_image_reply>(x_.Root(), area.x(), area.y(), area.width(), area.height(),
                                                           kAllPlanes, XCB_IMAGE_FORMAT_Z_PIXMAP, segment->Id, 0);
    if (!reply || reply->size != size) return {};
    const auto release = [](void* share) { delete static_cast<Share*>(share); };
    return QImage(static_cast<uchar*>(segment->Address), area.width(), area.height(), stride, format, release,
                  new Share(segment));
}

std::shared_ptr<ScreenReader::Segment> ScreenReader::FreeSegment(std::size_t size) {
    const std::scoped_lock lock(mutex_);
    for (auto& kept : kept_) {
        if (kept.use_count() > 1) continue;
        if (!kept || kept->Size < size) kept = std::make_shared<Segment>(x_, size);
        return kept;
    }
    return std::make_shared<Segment>(x_, size);
}

CursorImage ReadCursor(const Connection& x) {
    // The extension serves only clients that have told it their version.
    if (!x.HasExtension("XFIXES") || !x.Ask<xcb_xfixes_query_version, xcb_xfixes_query_version_reply>(4, 0)) return {};
    const auto cursor = x.Ask<xcb_xfixes_get_cursor_image, xcb_xfixes_get_cursor_image_reply>();
    if (!cursor) return {};
    const auto* pixels = reinterpret_cast<const uchar*>(xcb_xfixes_get_cursor_image_cursor_image(cursor.get()));
    return {QImage(pixels, cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied).copy(),
            {cursor->xhot, cursor->yhot}};
}

}  // namespace qm::x11
