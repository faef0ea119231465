// Changes the tags of a TIFF or HD Photo file without decoding its pictures.
#pragma once

#include <QString>
#include <variant>
#include <vector>

#include "metadata/tiff/directory.h"
#include "platform/io/stream.h"

namespace qm {

// Holds the whole file: every page with its sub-directories and its picture data.
class TIETIFFHandler {
public:
    static constexpr int kAllPages = -1;

    TIETIFFHandler() = default;
    // Stays empty when there is no such file.
    explicit TIETIFFHandler(const QString& fileName);
    static TIETIFFHandler CreateFromStream(TStream& stream);

    // Reads the file that begins at the stream's position. False, leaving the handler empty, when it is no TIFF or its
    // parts overlap beyond reason. Entries whose values lie outside the stream, or whose type is unknown, are dropped.
    bool LoadFromStream(TStream& stream);
    void Clear() { *this = {}; }

    ByteOrder GetByteOrder() const { return order_; }
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    TTiffDirectory& GetPage(int page) { return pages_.at(page); }
    void DeletePage(int page);
    void SortPage(int page) { TiffSortEntries(GetPage(page)); }

    // The entry's index; -1 when the page or the tag is missing.
    int FindTag(int page, int tag) const;
    void DeleteTag(int page, int index);

    static int GetTagInteger(const TTiffDirectory& entries, int tag, int index = 0);
    // Replaces the tag by one value of the type: a text for Ascii, else a number. Rationals are in ten-thousandths.
    static void SetTag(TTiffDirectory& entries, int tag, const std::variant<double, QString>& value, TiffType type);

    // With everything that the entry points at. Does nothing for index -1, or between different byte orders.
    void CopyTag(const TIETIFFHandler& source, int sourcePage, int index, int targetPage);

    // Offsets count from the stream's position. Any index but that of a page writes all pages.
    void WriteStream(TStream& stream, int page = kAllPages) const;
    void WriteFile(const QString& fileName, int page = kAllPages) const;

private:
    ByteOrder order_ = ByteOrder::Little;
    int version_ = tiff::kVersion;
    std::vector<TTiffDirectory> pages_;
};

}  // namespace qm
