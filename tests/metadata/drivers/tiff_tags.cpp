// Drives the tag editor for the tests:
//
//     tiff_tags IN OUT ARTIST [PAGE]
//
// Gives every page the Artist tag, and writes all pages or the one named.
#include <cstdlib>

#include "metadata/tiff/tag_editor.h"

int main(int argc, char** argv) {
    constexpr int kArtist = 315;
    if (argc < 4) return 2;
    qm::TIETIFFHandler file(argv[1]);
    for (int page = 0; page < file.GetPageCount(); ++page) {
        qm::TIETIFFHandler::SetTag(file.GetPage(page), kArtist, QString(argv[3]), qm::TiffType::Ascii);
    }
    file.WriteFile(argv[2], argc > 4 ? std::atoi(argv[4]) : qm::TIETIFFHandler::kAllPages);
}
