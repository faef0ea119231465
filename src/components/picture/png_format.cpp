#include "components/picture/png_format.h"

#include <zlib.h>

#include <cstdlib>

namespace qm::formpicture {
namespace {

int Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

}  // namespace

bool SampleLayout::IsValid() const {
    const bool packed = Depth == 1 || Depth == 2 || Depth == 4;
    switch (Type) {
        case ColorType::Grey: return packed || Depth == 8 || Depth == 16;
        case ColorType::Palette: return packed || Depth == 8;
        case ColorType::Rgb:
        case ColorType::GreyAlpha:
        case ColorType::Rgba: return Depth == 8 || Depth == 16;
    }
    return false;
}

int SampleLayout::SamplesPerPixel() const {
    switch (Type) {
        case ColorType::GreyAlpha: return 2;
        case ColorType::Rgb: return 3;
        case ColorType::Rgba: return 4;
        default: return 1;
    }
}

std::uint8_t Predict(int filter, ByteView row, ByteView above, std::size_t index, std::size_t step) {
    const int left = index >= step ? row[index - step] : 0;
    switch (filter) {
        case 1: return left;
        case 2: return above[index];
        case 3: return (left + above[index]) / 2;
        case 4: return Paeth(left, above[index], index >= step ? above[index - step] : 0);
        default: return 0;
    }
}

std::uint32_t ChunkCrc(ByteView type, ByteView data) {
    const uLong crc = crc32_z(0, type.data(), type.size());
    return data.empty() ? crc : crc32_z(crc, data.data(), data.size());  // a null buffer would reset it
}

int CheckZlib(int result) {
    if (result < 0) throw EZlibError(zError(result));
    return result;
}

}  // namespace qm::formpicture
