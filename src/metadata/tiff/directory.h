// One TIFF directory in memory, as the reader, the writer, EXIF, maker notes and the tag editor all hold it.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "metadata/tiff/tiff_tags.h"
#include "platform/bytes.h"

namespace qm {

struct TTiffDirectory;

struct TiffEntry {
    int Tag = 0;
    TiffType Type = TiffType::Undefined;
    Bytes Value;               // little-endian, whatever the file is; empty when it lay outside the file
    std::uint32_t Offset = 0;  // at which a value of more than four bytes was read
    std::uint32_t Length = 0;  // the bytes of a value that was left in the file, or 0

    // What the value points at. Whichever of the two is not empty is written with the entry, and its offsets take the
    // place of Value.
    std::vector<Bytes> Pieces;
    std::vector<TTiffDirectory> Directories;

    // Takes the place of Value for a block that holds offsets of its own, and so depends on where it is written.
    std::function<Bytes(std::uint32_t offset, ByteOrder order)> ValueAt;

    std::size_t Count() const { return Value.size() / TiffTypeSize(Type); }
};

struct TTiffDirectory {
    std::vector<TiffEntry> Entries;
    ByteOrder Order = ByteOrder::Little;  // of the file it was read from

    // The first entry of that tag, or null.
    const TiffEntry* Find(int tag) const;
    // Appends the entry, in place of any other of its tag.
    void Set(TiffEntry entry);
    void Remove(int tag);
};

// Turns little-endian values of the type into values in `order`, or back. A rational is two words.
void TiffConvertByteOrder(ByteSpan values, TiffType type, ByteOrder order);

// By tag, as TIFF demands; the sub-directories too.
void TiffSortEntries(TTiffDirectory& directory);

// ---- Reading values. `fallback` stands for a missing tag or value, and for a type that holds no such number.

// The entry's index, or -1.
int TiffFindTag(const TTiffDirectory& directory, int tag);

int TiffEntryValueAt(const TiffEntry& entry, std::size_t index, int fallback = 0);
int TiffGetTagInteger(const TTiffDirectory& directory, int tag, int fallback = 0);
int TiffGetTagIntegerAt(const TTiffDirectory& directory, int tag, std::size_t index, int fallback = 0);
std::vector<std::uint32_t> TiffReadTagArray(const TTiffDirectory& directory, int tag);

// Both halves of either kind of rational are signed, since writers store negative values as RATIONAL too. A
// denominator of 0 counts as 1. The other numeric types are converted.
double TiffGetTagRational(const TTiffDirectory& directory, int tag, double fallback = 0);
double TiffGetTagRationalAt(const TTiffDirectory& directory, int tag, std::size_t index, double fallback = 0);

// The bytes as they lie in the file.
Bytes TiffReadTagData(const TTiffDirectory& directory, int tag);
// Longer texts are not read as text.
inline constexpr std::size_t kTiffLongestText = 0xFFFFF;

// Up to the first zero.
QString TiffGetTagString(const TTiffDirectory& directory, int tag);
// At most four bytes, one character each, zeros included.
QString TiffGetInlineString(const TTiffDirectory& directory, int tag);
// UTF-16LE, up to the first zero.
QString TiffGetTagWideString(const TTiffDirectory& directory, int tag);

QString DecodeUtf16(ByteView text);
// With a terminating zero.
Bytes EncodeUtf16(const QString& text);

// ---- Adding values. Each replaces an earlier entry of the tag; an empty text or block adds nothing, unless inline.

void TiffAddIntegerTag(TTiffDirectory& directory, int tag, TiffType type, std::span<const std::uint32_t> values);
void TiffAddIntegerTag(TTiffDirectory& directory, int tag, TiffType type, std::uint32_t value);
void TiffAddShortTag(TTiffDirectory& directory, int tag, int value);
void TiffAddLongTag(TTiffDirectory& directory, int tag, std::uint32_t value);
void TiffAddShortArrayTag(TTiffDirectory& directory, int tag, const std::vector<std::uint32_t>& values);
void TiffAddLongArrayTag(TTiffDirectory& directory, int tag, const std::vector<std::uint32_t>& values);

void TiffAddRationalTag(TTiffDirectory& directory, int tag, double value, TiffType type = TiffType::Rational);
void TiffAddRationalArrayTag(TTiffDirectory& directory, int tag, std::span<const double> values,
                             TiffType type = TiffType::Rational);

// `held`, the bytes that a file held for the text, is written again while it still reads as the text, so that a text
// carries the code page or UTF-8 that it came in.
void TiffAddAsciiTag(TTiffDirectory& directory, int tag, const QString& text, ByteView held = {});
// At most four characters, without a terminating zero.
void TiffAddAsciiInlineTag(TTiffDirectory& directory, int tag, const QString& text);
void TiffAddUnicodeTag(TTiffDirectory& directory, int tag, const QString& text);
// Padded with zeros to a whole number of values.
void TiffAddBlockTag(TTiffDirectory& directory, int tag, TiffType type, Bytes block);
void TiffAddDirectoryTag(TTiffDirectory& directory, int tag, TTiffDirectory subDirectory);

}  // namespace qm
