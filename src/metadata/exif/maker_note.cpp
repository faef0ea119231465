#include "metadata/exif/maker_note.h"

#include <algorithm>

#include "metadata/tiff/directory_reader.h"
#include "metadata/tiff/directory_writer.h"

namespace qm {
namespace {

using namespace std::string_view_literals;
using Device = TIEEXIFMakerNoteDeviceInfo;
using Header = Device::Header;
using Order = Device::Order;

constexpr std::size_t kMaxEntries = 256;
constexpr std::size_t kMaxBlockSize = 65000;

constexpr Device kDevices[] = {
    {"SONY CAM \0\0\0"sv},
    {"SONY DSC \0\0\0"sv},
    {"Nikon\0\x02\x10\0\0"sv, Header::Tiff, Order::OwnHeader},
    {"QVC\0\0\0"sv, Header::None, Order::Big},
    {"EPSON\0\x01\0"sv},
    {"Nikon\0\x01\0"sv},
    {"Panasonic\0\0\0"sv},
    {"FUJIFILM"sv, Header::Offset, Order::Little},
};

Device Recognise(ByteView block) {
    const Device* found = std::ranges::find_if(kDevices, [&](const Device& d) { return StartsWith(block, d.Prefix); });
    return found == std::end(kDevices) ? Device() : *found;
}

// The position in the block from which its offsets count.
std::int64_t BaseOf(const Device& device, std::int64_t blockOffset) {
    if (device.HeaderKind == Header::None) return -blockOffset;
    return device.HeaderKind == Header::Tiff ? std::ssize(device.Prefix) : 0;
}

}  // namespace

ByteOrder TIETagsHandler::OrderWithin(ByteOrder enclosing) const {
    switch (device_.ByteOrderKind) {
        case Order::Enclosing: return enclosing;
        case Order::Little: return ByteOrder::Little;
        case Order::Big: return ByteOrder::Big;
        case Order::OwnHeader: break;
    }
    return StartsWith(GetRawBlock().subspan(device_.Prefix.size()), "II") ? ByteOrder::Little : ByteOrder::Big;
}

void TIETagsHandler::ReadBlock(ByteView block, std::int64_t offset, ByteOrder enclosing) {
    rawBlock_ = ToBytes(block);
    device_ = Recognise(rawBlock_);
    try {
        ReadEntryTable(offset, enclosing);
    } catch (const EReadError&) {
        Clear();
    }
}

void TIETagsHandler::ReadEntryTable(std::int64_t offset, ByteOrder enclosing) {
    ByteReader in(rawBlock_, OrderWithin(enclosing));
    in.Skip(std::ssize(device_.Prefix));
    if (device_.HeaderKind == Header::Tiff) in.Skip(tiff::kHeaderSize);
    if (device_.HeaderKind == Header::Offset) in.Seek(in.U32());

    const std::int64_t base = BaseOf(device_, offset);
    const std::int64_t directory = in.Position() - base;
    if (in.U16() > kMaxEntries) throw CorruptInput("No maker note directory");
    directory_ = TiffDirectoryReader(in, base).ReadDirectory(directory);
}

Bytes TIETagsHandler::BuildBlock(std::int64_t offset, ByteOrder enclosing) const {
    ByteWriter block(OrderWithin(enclosing));
    block.Text(device_.Prefix);
    if (device_.HeaderKind == Header::Offset) block.U32(block.Size() + 4);

    TiffDirectoryWriter writer(block.Order, block.Size() - BaseOf(device_, offset));
    if (device_.HeaderKind == Header::Tiff) {
        writer.WriteHeader();
        writer.ContinueChain();
    }
    writer.WriteDirectory(directory_);
    block.Write(writer.Take());
    block.Align(2);
    return block.Size() > kMaxBlockSize ? Bytes() : block.Take();
}

void TIETagsHandler::ReadFromStream(TStream& stream, std::size_t size, bool littleEndian) {
    const std::int64_t offset = stream.GetPosition();
    try {
        ReadBlock(stream.ReadBytes(size), offset, littleEndian ? ByteOrder::Little : ByteOrder::Big);
    } catch (const EReadError&) {
        Clear();
    }
}

std::size_t TIETagsHandler::WriteToStream(TStream& stream) const {
    const Bytes block = BuildBlock(stream.GetPosition(), ByteOrder::Little);
    stream.WriteBuffer(block);
    return block.size();
}

}  // namespace qm
