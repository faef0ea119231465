#include "metadata/tiff/tag_editor.h"

#include <algorithm>
#include <unordered_set>

#include "imagecore/streams/file_names.h"
#include "metadata/jpeg/start_of_scan.h"
#include "metadata/tiff/directory_reader.h"
#include "metadata/tiff/directory_writer.h"
#include "platform/arithmetic.h"
#include "platform/io/atomic_file.h"
#include "platform/text_encoding.h"

namespace qm::tiff {
namespace {

bool PointsAtDirectories(int tag) {
    return tag == kExifIfd || tag == kGpsIfd || tag == kInteroperabilityIfd || tag == kSubIfds;
}

// For a tag that points at picture data, the tag that holds the data's lengths; else 0.
int LengthTagOf(int tag, int version) {
    switch (tag) {
        case kStripOffsets: return kStripByteCounts;
        case kTileOffsets: return kTileByteCounts;
        case kJpegInterchangeFormat: return kJpegInterchangeFormatLength;
        case kHdImageOffset: return version == kHdPhotoVersion ? kHdImageByteCount : 0;
        case kHdAlphaOffset: return version == kHdPhotoVersion ? kHdAlphaByteCount : 0;
        default: return 0;
    }
}

bool IsUnusable(const TiffEntry& entry) {
    const bool isKnownType = entry.Type >= TiffType::Byte && entry.Type <= TiffType::Ifd;
    return !isKnownType || (entry.Value.empty() && (entry.Offset != 0 || PointsAtDirectories(entry.Tag)));
}

// An old-style JPEG page points into its interchange stream, and those offsets would not survive the move. The tables
// are in the stream anyway, and a single strip inside it can be found again.
void DropOffsetsIntoJpeg(TTiffDirectory& page) {
    const bool isOldJpeg = TiffGetTagInteger(page, kCompression) == static_cast<int>(Compression::OldJpeg);
    if (!isOldJpeg || !page.Find(kStripOffsets) || !page.Find(kJpegInterchangeFormat)) return;
    for (const int tag : {kJpegQTables, kJpegDcTables, kJpegAcTables}) page.Remove(tag);

    const auto value = [&](int tag) -> std::int64_t {
        return static_cast<std::uint32_t>(TiffGetTagInteger(page, tag));
    };
    const std::int64_t start = value(kStripOffsets) - value(kJpegInterchangeFormat);
    const bool liesInside = start >= 0 && start + value(kStripByteCounts) <= value(kJpegInterchangeFormatLength);
    if (liesInside && page.Find(kStripOffsets)->Count() == 1) page.Remove(kStripOffsets);
}

class PageLoader {
public:
    PageLoader(TiffDirectoryReader& reader, int version) : reader_(reader), version_(version) {}

    std::vector<TTiffDirectory> LoadPages(std::uint32_t first) {
        const std::vector<TiffDirectoryPlace> chain = reader_.ReadChain(first);
        for (const TiffDirectoryPlace& place : chain) visited_.insert(place.Offset);
        std::vector<TTiffDirectory> pages;
        for (const TiffDirectoryPlace& place : chain) {
            Complete(pages.emplace_back(reader_.ReadDirectory(place.Offset)), 0);
        }
        return pages;
    }

private:
    // Loads what the entries point at.
    void Complete(TTiffDirectory& directory, int depth) {
        std::erase_if(directory.Entries, IsUnusable);
        DropOffsetsIntoJpeg(directory);
        for (TiffEntry& entry : directory.Entries) {
            if (const int lengthTag = LengthTagOf(entry.Tag, version_)) LoadPieces(entry, directory.Find(lengthTag));
            if (PointsAtDirectories(entry.Tag)) LoadDirectories(entry, depth + 1);
        }
        std::erase_if(directory.Entries, [](const TiffEntry& entry) {
            return PointsAtDirectories(entry.Tag) && entry.Directories.empty();
        });
        TiffSortEntries(directory);
    }

    void LoadPieces(TiffEntry& entry, const TiffEntry* lengths) {
        for (std::size_t i = 0; i < entry.Count(); ++i) {
            const std::uint32_t offset = TiffEntryValueAt(entry, i);
            const std::uint32_t length = lengths ? TiffEntryValueAt(*lengths, i) : 0;
            entry.Pieces.push_back(reader_.ReadPiece(offset, length));
        }
    }

    void LoadDirectories(TiffEntry& entry, int depth) {
        constexpr int kMaxDepth = 8;
        for (std::size_t i = 0; i < entry.Count() && depth <= kMaxDepth; ++i) {
            const std::uint32_t offset = TiffEntryValueAt(entry, i);
            if (!visited_.insert(offset).second) continue;
            if (std::optional<TTiffDirectory> directory = reader_.TryReadDirectory(offset)) {
                Complete(entry.Directories.emplace_back(std::move(*directory)), depth);
            }
        }
    }

    TiffDirectoryReader& reader_;
    int version_;
    std::unordered_set<std::uint32_t> visited_;
};

// A page that has only an interchange stream gets a strip that begins at the stream's scan.
void WritePage(TiffDirectoryWriter& writer, TTiffDirectory page) {
    const TiffEntry* jpeg = page.Find(kJpegInterchangeFormat);
    const bool needsStrip = jpeg && jpeg->Pieces.size() == 1 && !page.Find(kStripOffsets);
    const std::size_t scan = needsStrip ? FindStartOfScan(jpeg->Pieces.front()) : 0;
    if (needsStrip) {
        const std::size_t scanSize = jpeg->Pieces.front().size() - scan;
        if (page.Find(kStripByteCounts)) TiffAddLongTag(page, kStripByteCounts, scanSize);
        TiffAddLongTag(page, kStripOffsets, 0);
    }
    TiffSortEntries(page);

    const std::uint32_t offset = writer.WriteDirectory(page);
    if (!needsStrip) return;
    const std::uint32_t jpegOffset = writer.GetValueField(offset, TiffFindTag(page, kJpegInterchangeFormat));
    writer.SetValueField(offset, TiffFindTag(page, kStripOffsets), jpegOffset + scan);
}

Bytes EncodeNumber(double number, TiffType type) {
    constexpr int kDenominator = 10000;
    ByteWriter out;
    if (type == TiffType::Float) {
        out.F32(static_cast<float>(number));
    } else if (type == TiffType::Double) {
        out.F64(number);
    } else if (type == TiffType::Rational || type == TiffType::SRational) {
        out.I32(Trunc(number * kDenominator));
        out.I32(kDenominator);
    } else {
        out.Field(std::bit_cast<std::array<std::uint8_t, 8>>(std::llround(std::trunc(number))), TiffTypeSize(type));
    }
    return out.Take();
}

}  // namespace
}  // namespace qm::tiff

namespace qm {

TIETIFFHandler::TIETIFFHandler(const QString& fileName) {
    if (!IEFileExists(fileName)) return;
    TFileStream file(fileName);
    LoadFromStream(file);
}

TIETIFFHandler TIETIFFHandler::CreateFromStream(TStream& stream) {
    TIETIFFHandler handler;
    handler.LoadFromStream(stream);
    return handler;
}

bool TIETIFFHandler::LoadFromStream(TStream& stream) {
    Clear();
    ByteReader in(stream);
    TiffDirectoryReader reader(in);
    try {
        const TiffHeader header = reader.ReadHeader();
        pages_ = tiff::PageLoader(reader, header.Version).LoadPages(header.FirstDirectory);
        order_ = header.Order;
        version_ = header.Version;
        return true;
    } catch (const CorruptInput&) {
        return false;
    }
}

void TIETIFFHandler::DeletePage(int page) {
    if (page >= 0 && page < GetPageCount()) pages_.erase(pages_.begin() + page);
}

int TIETIFFHandler::FindTag(int page, int tag) const {
    return page >= 0 && page < GetPageCount() ? TiffFindTag(pages_[page], tag) : -1;
}

void TIETIFFHandler::DeleteTag(int page, int index) {
    std::vector<TiffEntry>& entries = GetPage(page).Entries;
    if (index >= 0 && index < std::ssize(entries)) entries.erase(entries.begin() + index);
}

int TIETIFFHandler::GetTagInteger(const TTiffDirectory& entries, int tag, int index) {
    return TiffGetTagIntegerAt(entries, tag, index);
}

void TIETIFFHandler::SetTag(TTiffDirectory& entries, int tag, const std::variant<double, QString>& value,
                            TiffType type) {
    const bool isText = type == TiffType::Ascii;
    Bytes bytes = isText ? EncodeText(std::get<QString>(value)) : tiff::EncodeNumber(std::get<double>(value), type);
    if (isText) bytes.push_back(0);
    entries.Set({tag, type, std::move(bytes)});
}

void TIETIFFHandler::CopyTag(const TIETIFFHandler& source, int sourcePage, int index, int targetPage) {
    if (index < 0 || source.order_ != order_) return;
    GetPage(targetPage).Set(source.pages_.at(sourcePage).Entries.at(index));
}

void TIETIFFHandler::WriteStream(TStream& stream, int page) const {
    std::span<const TTiffDirectory> pages = pages_;
    if (page >= 0 && page < GetPageCount()) pages = pages.subspan(page, 1);
    TiffDirectoryWriter writer(order_, 0);
    writer.WriteHeader(version_);
    for (const TTiffDirectory& directory : pages) {
        writer.ContinueChain();
        tiff::WritePage(writer, directory);
    }
    stream.WriteBuffer(writer.Take());
}

void TIETIFFHandler::WriteFile(const QString& fileName, int page) const {
    AtomicFileStream file(fileName);
    WriteStream(file, page);
    file.Commit();
}

}  // namespace qm
