#include "formats/pages/pdf_objects.h"

#include <algorithm>

#include "imagecore/encoding/text_conversions.h"

namespace qm {

void PdfWriteText(TStream& stream, std::string_view text) {
    stream.WriteBuffer(AsBytes(text));
}

void PdfWriteLine(TStream& stream, std::string_view text) {
    PdfWriteText(stream, std::string(text) + '\n');
}

void TIEPDFRefObject::Write(TStream& stream) const {
    PdfWriteText(stream, std::to_string(target_) + ' ' + std::to_string(generation_) + " R");
}

void TIEPDFBooleanObject::Write(TStream& stream) const {
    PdfWriteText(stream, value_ ? "true" : "false");
}

void TIEPDFNumericObject::Write(TStream& stream) const {
    PdfWriteText(stream, IEFloatToStrDot(value_).toStdString());
}

void TIEPDFStringObject::Write(TStream& stream) const {
    constexpr std::string_view kSpecial = "\b\t\n\f\r()\\";
    constexpr std::string_view kEscaped = "btnfr()\\";
    std::string text = "(";
    for (const char byte : bytes_) {
        const std::size_t special = kSpecial.find(byte);
        text += special == std::string_view::npos ? std::string{byte} : std::string{'\\', kEscaped[special]};
    }
    PdfWriteText(stream, text + ')');
}

void TIEPDFNameObject::Write(TStream& stream) const {
    std::string text = "/";
    for (const char c : name_) {
        text += c >= '!' && c <= '~' ? std::string{c} : '#' + IEIntToHex(static_cast<std::uint8_t>(c), 2).toStdString();
    }
    PdfWriteText(stream, text);
}

void TIEPDFArrayObject::Write(TStream& stream) const {
    PdfWriteText(stream, "[");
    for (const auto& item : items_) {
        item->Write(stream);
        PdfWriteText(stream, " ");
    }
    PdfWriteText(stream, "]");
}

TIEPDFObject& TIEPDFDictionaryObject::Put(std::string key, std::unique_ptr<TIEPDFObject> value) {
    auto entry = std::ranges::find(entries_, key, &Entry::Key);
    if (entry == entries_.end()) entry = entries_.insert(entry, {.Key = std::move(key)});
    entry->Value = std::move(value);
    return *entry->Value;
}

void TIEPDFDictionaryObject::Write(TStream& stream) const {
    PdfWriteText(stream, "<< ");
    for (const auto& [key, value] : entries_) {
        PdfWriteText(stream, '/' + key + ' ');
        value->Write(stream);
        PdfWriteText(stream, "\n");
    }
    PdfWriteText(stream, ">>");
}

TIEPDFStreamObject::TIEPDFStreamObject(Bytes data, TIEPDFDictionaryObject dictionary)
    : Dictionary(std::move(dictionary)), data_(std::move(data)) {
    Dictionary.Set<TIEPDFNumericObject>("Length", data_.size());
}

void TIEPDFStreamObject::Write(TStream& stream) const {
    Dictionary.Write(stream);
    PdfWriteText(stream, "\nstream\n");
    stream.WriteBuffer(data_);
    PdfWriteText(stream, "\nendstream");
}

}  // namespace qm
