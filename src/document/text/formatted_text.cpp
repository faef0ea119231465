#include "document/text/formatted_text.h"

#include <algorithm>
#include <utility>

namespace qm {

FormattedText::FormattedText(QString text, std::vector<int> charFormats, std::vector<TIEVCharFormat> formats)
    : text_(std::move(text)) {
    if (charFormats.empty() || formats.empty()) return;
    formats_ = std::move(formats);
    charFormats_ = std::move(charFormats);
    charFormats_.resize(text_.size());
    std::ranges::replace_if(
        charFormats_, [&](int index) { return index < 0 || index >= std::ssize(formats_); }, 0);
}

void FormattedText::SetCharFormat(int index, const TIEVCharFormat& format) {
    EnsureFormats(format);
    charFormats_[index] = FindFormat(format);
}

void FormattedText::EnsureFormats(const TIEVCharFormat& format) {
    if (HasFormats() || text_.isEmpty()) return;
    formats_ = {format};
    charFormats_.assign(text_.size(), 0);
}

void FormattedText::Insert(int position, const QString& text, const TIEVCharFormat& format) {
    EnsureFormats(format);
    charFormats_.insert(charFormats_.begin() + position, text.size(), FindFormat(format));
    text_.insert(position, text);
}

void FormattedText::Remove(int position, int count) {
    text_.remove(position, count);
    if (HasFormats()) charFormats_.erase(charFormats_.begin() + position, charFormats_.begin() + position + count);
}

FormattedText FormattedText::Slice(int position, int count) const {
    FormattedText slice = *this;
    slice.Remove(position + count, Length() - position - count);
    slice.Remove(0, position);
    slice.PackFormats();
    return slice;
}

std::vector<int> FormattedText::ReferenceCounts() const {
    std::vector<int> counts(formats_.size());
    for (const int index : charFormats_) ++counts[index];
    return counts;
}

void FormattedText::PackFormats() {
    const auto counts = ReferenceCounts();
    std::vector<TIEVCharFormat> used;
    std::vector<int> newIndex(formats_.size());
    for (std::size_t i = 0; i < formats_.size(); ++i) {
        newIndex[i] = static_cast<int>(used.size());
        if (counts[i] > 0) used.push_back(std::move(formats_[i]));
    }
    formats_ = std::move(used);
    for (int& index : charFormats_) index = newIndex[index];
}

int FormattedText::FindFormat(const TIEVCharFormat& format) {
    const auto index = std::ranges::find(formats_, format) - formats_.begin();
    if (index == std::ssize(formats_)) formats_.push_back(format);
    return static_cast<int>(index);
}

}  // namespace qm
