// The numbered objects of a PDF document, its catalog and pages, and the file around them (PDF 1.4, sections 3.4, 3.6).
#pragma once

#include "formats/pages/pdf_objects.h"

namespace qm {

// An object's number is its position, counted from 1.
using PdfObjectList = std::vector<std::unique_ptr<TIEPDFObject>>;
using PdfPageList = std::vector<TIEPDFDictionaryObject*>;

template <typename Object>
Object& PdfAddObject(PdfObjectList& objects, Object object) {
    object.Number = static_cast<int>(objects.size()) + 1;
    return static_cast<Object&>(*objects.emplace_back(std::make_unique<Object>(std::move(object))));
}

// The first object of a document.
TIEPDFDictionaryObject& PdfCreateCatalog(PdfObjectList& objects);

// `resources` may be null.
void PdfCreatePage(PdfObjectList& objects, PdfPageList& pages, const TIEPDFDictionaryObject* resources,
                   int contentsNumber, TIEPDFArrayObject mediaBox);

// Links the tree with the catalog and with every page.
TIEPDFDictionaryObject& PdfCreatePageTree(PdfObjectList& objects, const PdfPageList& pages);

// Header, objects, cross-reference table and trailer. Offsets count from the stream's position.
void PdfWriteFile(TStream& stream, const PdfObjectList& objects, const TIEPDFDictionaryObject& info);

}  // namespace qm
