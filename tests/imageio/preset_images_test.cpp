#include "imageio/presets/preset_images.h"

#include <gmock/gmock.h>

#include "imageio/lumivex_io.h"

namespace qm {
namespace {

TEST(PresetImages, AreFourReadablePicturesAroundTheirRectangles) {
    IECreatePresetImages();
    std::vector<QSize> sizes;
    for (const TIEPresetImage& preset : IEPresetImages) {
        TLumivexIO io;
        io.LoadFromBuffer({reinterpret_cast<const std::uint8_t*>(preset.Data.data()), std::size_t(preset.Data.size())},
                          preset.Format);
        sizes.push_back(io.GetIEBitmap()->GetSize());
        EXPECT_TRUE(QRect({}, sizes.back()).contains(preset.Rect.ToQRect()));
        EXPECT_EQ(io.Params.GetDpiX(), 300);
    }
    EXPECT_THAT(sizes, testing::ElementsAre(QSize(162, 159), QSize(112, 100), QSize(163, 108), QSize(150, 150)));
    IEFreePresetImages();
    EXPECT_TRUE(IEPresetImages.empty());
}

}  // namespace
}  // namespace qm
