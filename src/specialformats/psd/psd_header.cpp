#include "specialformats/psd/psd_header.h"

namespace qm::psd {
namespace {

constexpr std::string_view kSignature = "8BPS";
constexpr int kVersion = 1;
constexpr int kLargeDocumentVersion = 2;  // whose lengths and sizes grow to 64 and 32 bits
constexpr int kReservedBytes = 6;
constexpr int kMaxChannels = 24;

struct Layout {
    ColorMode Mode;
    int Depth;
    TIEPixelFormat Format;
};

// A pixel format is written as the first row that has it.
constexpr Layout kLayouts[] = {
    {ColorMode::Bitmap, 1, ie1g},       {ColorMode::Gray, 8, ie8g},    {ColorMode::Gray, 16, ie16g},
    {ColorMode::Indexed, 8, ie8p},      {ColorMode::RGB, 8, ie24RGB},  {ColorMode::RGB, 16, ieRGB48},
    {ColorMode::CMYK, 8, ieCMYK},       {ColorMode::CMYK, 16, ieCMYK}, {ColorMode::Lab, 8, ieCIELab},
    {ColorMode::Lab, 16, ieCIELab},     {ColorMode::Duotone, 8, ie8g}, {ColorMode::Duotone, 16, ie16g},
    {ColorMode::Multichannel, 8, ie8g},
};

}  // namespace

Header ReadHeader(ByteReader& in) {
    in.Order = ByteOrder::Big;
    if (!in.Accept(kSignature)) throw CorruptInput("No PSD file");
    const int version = in.U16();
    if (version == kLargeDocumentVersion) throw CorruptInput("Unsupported PSD version 2, the large document format");
    if (version != kVersion) throw CorruptInput("No PSD file");
    in.Skip(kReservedBytes);
    Header header;
    header.ChannelCount = in.U16();
    header.Size.setHeight(in.I32());
    header.Size.setWidth(in.I32());
    header.Depth = in.U16();
    header.Mode = in.Get<ColorMode>();
    if (header.ChannelCount < 1 || header.ChannelCount > kMaxChannels || header.Depth < 1 || header.Depth > 16 ||
        header.Mode > ColorMode::Lab) {
        throw CorruptInput("Impossible PSD header");
    }
    return header;
}

void WriteHeader(ByteWriter& out, const Header& header) {
    // The larger sides are the large document format's, which other readers refuse in a file of this version.
    constexpr int kLargestSide = 30000;
    if (std::max(header.Size.width(), header.Size.height()) > kLargestSide) {
        throw EWriteError("A PSD file holds no side above 30000 pixels");
    }
    out.Text(kSignature);
    out.U16(kVersion);
    out.Zeros(kReservedBytes);
    out.U16(header.ChannelCount);
    out.I32(header.Size.height());
    out.I32(header.Size.width());
    out.U16(header.Depth);
    out.Put<ColorMode>(header.Mode);
}

TIEPixelFormat PixelFormatOf(const Header& header) {
    const auto layout = std::ranges::find_if(
        kLayouts, [&](const Layout& row) { return row.Mode == header.Mode && row.Depth == header.Depth; });
    return layout == std::end(kLayouts) ? ieNone : layout->Format;
}

Header HeaderFor(QSize size, TIEPixelFormat format) {
    const auto layout = std::ranges::find(kLayouts, format, &Layout::Format);
    if (layout == std::end(kLayouts)) throw EWriteError("Unsupported pixel format for a PSD file");
    return {ChannelCountOf(format), size, layout->Depth, layout->Mode};
}

}  // namespace qm::psd
