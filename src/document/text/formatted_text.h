// Text in which every character carries a format of its own: what a memo object holds.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/pen_and_brush.h"

namespace qm {

enum TIEAlignment : std::uint8_t { iejLeft, iejRight, iejCenter, iejJustify };

struct TIEVCharFormat {
    QString FontName;
    int FontHeight = 0;  // negative: the height of the characters; positive: that of their cell
    TFontStyles FontStyle;
    TColor FontColor = clBlack;
    TColor BackColor = clWhite;
    TBrushStyle BackStyle = bsSolid;
    TIEAlignment Align = iejLeft;  // of the paragraph

    bool operator==(const TIEVCharFormat&) const = default;
};

// Positions count UTF-16 units. Equal formats are shared: a character holds an index into the format list.
class FormattedText {
public:
    FormattedText() = default;
    // Text without formats of its own.
    explicit FormattedText(QString text) : text_(std::move(text)) {}
    // Characters without a valid index take the first format. Without indexes or formats the text has none.
    FormattedText(QString text, std::vector<int> charFormats, std::vector<TIEVCharFormat> formats);

    const QString& Text() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    bool HasFormats() const { return !formats_.empty(); }
    const std::vector<int>& CharFormats() const { return charFormats_; }
    const std::vector<TIEVCharFormat>& Formats() const { return formats_; }

    // The text must have formats.
    const TIEVCharFormat& GetCharFormat(int index) const { return formats_[charFormats_[index]]; }
    void SetCharFormat(int index, const TIEVCharFormat& format);
    // Gives `format` to every character of a text that has no formats yet.
    void EnsureFormats(const TIEVCharFormat& format);

    void Insert(int position, const QString& text, const TIEVCharFormat& format);
    void Remove(int position, int count);
    FormattedText Slice(int position, int count) const;

    // How many characters use each format.
    std::vector<int> ReferenceCounts() const;
    // Drops the formats that no character uses.
    void PackFormats();

    bool operator==(const FormattedText&) const = default;

private:
    // The index of an equal format, which is added when there is none.
    int FindFormat(const TIEVCharFormat& format);

    QString text_;
    std::vector<int> charFormats_;  // one for each character whenever there are formats
    std::vector<TIEVCharFormat> formats_;
};

}  // namespace qm
