#include "formats/pages/pdf_structure.h"

namespace qm {
namespace {

TIEPDFDictionaryObject& AddDictionary(PdfObjectList& objects, const char* type) {
    auto& dictionary = PdfAddObject(objects, TIEPDFDictionaryObject());
    dictionary.Set<TIEPDFNameObject>("Type", type);
    return dictionary;
}

// The comment's high bytes make transfer programs take the file for binary.
void PdfWriteHeader(TStream& stream) {
    PdfWriteLine(stream, "%PDF-1.4");
    PdfWriteLine(stream, "%\xC8\xD2\xF0\xFE");
}

// Answers their offsets.
std::vector<std::int64_t> PdfWriteObjects(TStream& stream, const PdfObjectList& objects, std::int64_t origin) {
    std::vector<std::int64_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(stream.GetPosition() - origin);
        PdfWriteLine(stream, std::to_string(object->Number) + " 0 obj");
        object->Write(stream);
        PdfWriteLine(stream, "\nendobj");
    }
    return offsets;
}

void PdfWriteXrefTrailer(TStream& stream, std::span<const std::int64_t> offsets, int infoNumber, std::int64_t origin) {
    const std::int64_t tableOffset = stream.GetPosition() - origin;
    const std::string size = std::to_string(offsets.size() + 1);
    PdfWriteLine(stream, "xref");
    PdfWriteLine(stream, "0 " + size);
    PdfWriteLine(stream, "0000000000 65535 f ");
    for (const std::int64_t offset : offsets) {
        PdfWriteLine(stream, QString::number(offset).rightJustified(10, '0').toStdString() + " 00000 n ");
    }
    PdfWriteLine(stream, "trailer");
    PdfWriteLine(stream, "<< /Size " + size);
    PdfWriteLine(stream, "/Root 1 0 R");
    PdfWriteLine(stream, "/Info " + std::to_string(infoNumber) + " 0 R");
    PdfWriteLine(stream, ">>");
    PdfWriteLine(stream, "startxref");
    PdfWriteLine(stream, std::to_string(tableOffset));
    PdfWriteLine(stream, "%%EOF");
}

}  // namespace

TIEPDFDictionaryObject& PdfCreateCatalog(PdfObjectList& objects) {
    return AddDictionary(objects, "Catalog");
}

void PdfCreatePage(PdfObjectList& objects, PdfPageList& pages, const TIEPDFDictionaryObject* resources,
                   int contentsNumber, TIEPDFArrayObject mediaBox) {
    TIEPDFDictionaryObject& page = AddDictionary(objects, "Page");
    if (resources) page.Set<TIEPDFRefObject>("Resources", resources->Number);
    page.Set<TIEPDFArrayObject>("MediaBox", std::move(mediaBox));
    page.Set<TIEPDFRefObject>("Contents", contentsNumber);
    pages.push_back(&page);
}

TIEPDFDictionaryObject& PdfCreatePageTree(PdfObjectList& objects, const PdfPageList& pages) {
    TIEPDFDictionaryObject& tree = AddDictionary(objects, "Pages");
    auto& kids = tree.Set<TIEPDFArrayObject>("Kids");
    for (TIEPDFDictionaryObject* page : pages) {
        kids.Add<TIEPDFRefObject>(page->Number);
        page->Set<TIEPDFRefObject>("Parent", tree.Number);
    }
    tree.Set<TIEPDFNumericObject>("Count", pages.size());
    dynamic_cast<TIEPDFDictionaryObject&>(*objects.front()).Set<TIEPDFRefObject>("Pages", tree.Number);
    return tree;
}

void PdfWriteFile(TStream& stream, const PdfObjectList& objects, const TIEPDFDictionaryObject& info) {
    const std::int64_t origin = stream.GetPosition();
    PdfWriteHeader(stream);
    PdfWriteXrefTrailer(stream, PdfWriteObjects(stream, objects, origin), info.Number, origin);
}

}  // namespace qm
