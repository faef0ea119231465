// Encodes a form picture as PNG, in the smallest colour type and depth that loses nothing.
#pragma once

#include <optional>
#include <vector>

#include "components/picture/dib32.h"
#include "components/picture/png_format.h"
#include "platform/io/stream.h"

namespace qm::formpicture {

class TPNGWriter {
public:
    // Throws for an image without pixels.
    explicit TPNGWriter(TDIB32 image);

    void SaveToStream(TStream& stream) const;

private:
    void ChooseLayout();
    Bytes Header() const;
    Bytes Palette() const;
    Bytes Transparency() const;
    Bytes PackRow(int y) const;
    Bytes FilteredRows() const;

    TDIB32 image_;
    SampleLayout layout_;
    std::vector<QRgb> palette_;
    std::optional<QRgb> key_;
};

}  // namespace qm::formpicture
