// The blur, the sampling rotation, the resamplers and the grey conversions against digests of their results, taken
// from the plain loops that the vectorised, tiled and tabled ones replaced. Every case runs with each instruction set
// that the processor has, on one worker, on a few and on as many as the machine has, so that neither a vector path nor
// a cut into tiles may change a byte.
#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <string>

#include "imagecore/color/color_operations.h"
#include "imagecore/filter/blur.h"
#include "imagecore/library/instruction_set.h"
#include "imagecore/library/settings.h"
#include "imagecore/processing/processing_fixtures.h"
#include "imagecore/resample/resample.h"
#include "imagecore/rotate/rotate.h"
#include "platform/scoped.h"
#include "platform/system_info.h"
#include "support/pixel_digest.h"

namespace qm::processing_test {
namespace {

struct PinnedCase {
    std::string Name;
    std::function<TIEBitmap()> Result;
    std::uint64_t Digest;
};

// Large enough for every worker of a 16-core machine, and of sizes that no vector width divides.
constexpr int kWidth = 1283;
constexpr int kHeight = 811;

TIEBitmap Blurred(int width, int height, TIEPixelFormat format, double radius) {
    TIEBitmap bitmap = Noise(width, height, format);
    IEGaussBlur(bitmap, radius);
    return bitmap;
}

TIEBitmap BlurredRect(int x1, int y1, int x2, int y2, double radius) {
    TIEBitmap bitmap = Noise(kWidth, kHeight, ie8g);
    IEBlurGrayRect(bitmap, x1, y1, x2, y2, radius);
    return bitmap;
}

TIEBitmap Rotated(int width, int height, TIEPixelFormat format, double angle, TIEAntialiasMode mode) {
    TIEBitmap bitmap = Noise(width, height, format);
    if (format == ie24RGB) {
        IERotateAntialias24(bitmap, angle, mode, 0x102030);
    } else {
        IERotateAntialias8(bitmap, angle, mode, 0x40);
    }
    return bitmap;
}

// Every bitmap on a temporary file, whose rows lie apart and are fetched one at a time.
TIEBitmap RotatedOnFile(int width, int height, TIEPixelFormat format, double angle, TIEAntialiasMode mode) {
    const ScopedValue onFile(IEMemoryThresholdOverride, std::int64_t{0});
    TIEBitmap bitmap = Rotated(width, height, format, angle, mode);
    EXPECT_EQ(bitmap.GetLocation(), ieTempFile);
    return bitmap;
}

TIEBitmap Resampled(int width, int height, TIEPixelFormat format, TResampleFilter filter,
                    QSize from = {kWidth, kHeight}) {
    const TIEBitmap source = Noise(from.width(), from.height(), format);
    TIEBitmap dest(width, height, format);
    ResampleBitmap(source, dest, filter);
    return dest;
}

TIEBitmap Grayed() {
    TIEBitmap bitmap = Noise(kWidth, kHeight, ie24RGB);
    IEConvertToGray24(bitmap, 0, 0, kWidth, kHeight);
    return bitmap;
}

TIEBitmap GrayPlane() {
    TIEBitmap bitmap = Noise(kWidth, kHeight, ie24RGB);
    bitmap.ConvertTo(ie8g);
    return bitmap;
}

std::vector<PinnedCase> Cases() {
    return {
        {"blur gray 0.4", [] { return Blurred(kWidth, kHeight, ie8g, 0.4); }, 0x7859e9db8472e2cb},
        {"blur gray 1", [] { return Blurred(kWidth, kHeight, ie8g, 1); }, 0x2596078507b9a00e},
        {"blur gray 5", [] { return Blurred(kWidth, kHeight, ie8g, 5); }, 0x655e4d31e915b682},
        {"blur gray 20", [] { return Blurred(kWidth, kHeight, ie8g, 20); }, 0xd4d195848c0e5a64},
        {"blur rgb 0.4", [] { return Blurred(kWidth, kHeight, ie24RGB, 0.4); }, 0xcc9de47d12348960},
        {"blur rgb 1", [] { return Blurred(kWidth, kHeight, ie24RGB, 1); }, 0x364936b401d22cf8},
        {"blur rgb 5", [] { return Blurred(kWidth, kHeight, ie24RGB, 5); }, 0xbb1bdc2e4252c785},
        {"blur rgb 20", [] { return Blurred(kWidth, kHeight, ie24RGB, 20); }, 0xc59bc78f04dfd535},
        {"blur rgb 2.5 narrow", [] { return Blurred(3, 50, ie24RGB, 2.5); }, 0x420878c9f98775de},
        {"blur gray 5 flat", [] { return Blurred(45, 7, ie8g, 5); }, 0xca5bc25fff51bb12},
        {"blur gray rect", [] { return BlurredRect(100, 37, 1100, 700, 5); }, 0x35240e238a7f0d6e},
        {"blur gray rect at the edge", [] { return BlurredRect(-20, 500, 2000, 900, 2.5); }, 0x63af09aae952519d},
        {"bilinear rgb 30", [] { return Rotated(kWidth, kHeight, ie24RGB, 30, ierBilinear); }, 0xade9b891775479b6},
        {"bilinear rgb -21.5", [] { return Rotated(kWidth, kHeight, ie24RGB, -21.5, ierBilinear); },
         0x22d90c8f37e4ac97},
        {"bilinear rgb 200", [] { return Rotated(kWidth, kHeight, ie24RGB, 200, ierBilinear); }, 0x9d607fe00d8d9e9b},
        {"bilinear gray 30", [] { return Rotated(kWidth, kHeight, ie8g, 30, ierBilinear); }, 0x352edda002d3cb0c},
        {"bilinear gray -305", [] { return Rotated(kWidth, kHeight, ie8g, -305, ierBilinear); }, 0xc5d82d0d6b808f30},
        {"bilinear rgb small", [] { return Rotated(31, 22, ie24RGB, 33.5, ierBilinear); }, 0xb369cfe7eefc02df},
        // Rows that run almost along the source's rows or columns, and pictures narrower than a vector's reads.
        {"bilinear rgb 0.3", [] { return Rotated(kWidth, kHeight, ie24RGB, 0.3, ierBilinear); }, 0xf8975ca741cb5710},
        {"bilinear gray 90.2", [] { return Rotated(kWidth, kHeight, ie8g, 90.2, ierBilinear); }, 0x1c6914e3a3b9d7c3},
        {"bilinear rgb narrow", [] { return Rotated(2, 40, ie24RGB, 12, ierBilinear); }, 0x973ece7131be854e},
        {"bicubic rgb -0.05", [] { return Rotated(kWidth, kHeight, ie24RGB, -0.05, ierBicubic); }, 0x6faacd626ff0505d},
        {"bicubic rgb 30", [] { return Rotated(kWidth, kHeight, ie24RGB, 30, ierBicubic); }, 0x298a75441bd1c947},
        {"bicubic gray 10", [] { return Rotated(kWidth, kHeight, ie8g, 10, ierBicubic); }, 0xb40a05fb6807949f},
        // Pictures just wider than a tile of 1024 columns, and one whose rows lie on a file.
        {"bilinear rgb 1025 wide", [] { return Rotated(1025, 40, ie24RGB, 0.001, ierBilinear); }, 0x270ca63a26d274b5},
        {"bicubic gray 2049 wide", [] { return Rotated(2049, 20, ie8g, -45, ierBicubic); }, 0x35ad39ab783981b9},
        {"bilinear rgb on a file", [] { return RotatedOnFile(1030, 1030, ie24RGB, 30, ierBilinear); },
         0xb6e195f98c1ca5e1},
        {"lanczos rgb to half", [] { return Resampled(641, 405, ie24RGB, rfLanczos3); }, 0x1ecbb93d9dc152f7},
        {"lanczos gray to half", [] { return Resampled(641, 405, ie8g, rfLanczos3); }, 0x3b556f1f7e088b6d},
        {"lanczos rgb larger", [] { return Resampled(1700, 1001, ie24RGB, rfLanczos3); }, 0x7c3b6be6074e876c},
        {"lanczos gray larger", [] { return Resampled(1700, 1001, ie8g, rfLanczos3); }, 0x5a83dd3002c69466},
        {"lanczos rgb odd", [] { return Resampled(500, 1200, ie24RGB, rfLanczos3); }, 0x1da1f38135538b48},
        {"lanczos black and white", [] { return Resampled(501, 333, ie1g, rfLanczos3); }, 0xbd83645521993786},
        {"triangle rgb", [] { return Resampled(900, 600, ie24RGB, rfTriangle); }, 0xddf09160ac20a60b},
        {"hermite gray", [] { return Resampled(900, 600, ie8g, rfHermite); }, 0x7ef1cb7ae8ec563c},
        {"bell rgb", [] { return Resampled(700, 900, ie24RGB, rfBell); }, 0xee95ec92b3df30ba},
        {"b-spline gray", [] { return Resampled(1500, 300, ie8g, rfBSpline); }, 0xf0f1d9e011dc51e8},
        {"mitchell rgb", [] { return Resampled(333, 222, ie24RGB, rfMitchell); }, 0xfad7bd6c1b1cad17},
        {"box gray", [] { return Resampled(2000, 900, ie8g, rfNearest); }, 0x70bb17da63f771c1},
        {"box rgb to half", [] { return Resampled(641, 405, ie24RGB, rfNearest); }, 0xfe745b570849f238},
        {"box rgb exactly to half",
         [] {
             return Resampled(641, 405, ie24RGB, rfNearest, {1282, 810});
         },
         0xfdd5be045e6bd713},
        {"box gray exactly to a third",
         [] {
             return Resampled(400, 270, ie8g, rfNearest, {1200, 810});
         },
         0x1562fd31e2e67892},
        {"box rgb larger", [] { return Resampled(1700, 1001, ie24RGB, rfNearest); }, 0xc928e6d8ef378fa4},
        {"box rgb wider, lower", [] { return Resampled(1500, 300, ie24RGB, rfNearest); }, 0x276235e2861ec7c1},
        {"box rgb to one column", [] { return Resampled(1, 500, ie24RGB, rfNearest); }, 0xd2765c7aa2cea320},
        {"box 16-bit gray to half", [] { return Resampled(641, 405, ie16g, rfNearest); }, 0xc242221f2f8c2e0d},
        {"linear rgb", [] { return Resampled(400, 1000, ie24RGB, rfLinear); }, 0xa2c655b1b00c941d},
        {"fast linear rgb", [] { return Resampled(400, 300, ie24RGB, rfFastLinear); }, 0x408da58c248444c2},
        {"fast linear gray", [] { return Resampled(2000, 1000, ie8g, rfFastLinear); }, 0x50967ae8e4a6b7fd},
        // The area-weighted engines on each axis that grows or shrinks, alone and together, in all four formats.
        {"bilinear rgb larger", [] { return Resampled(1700, 1001, ie24RGB, rfBilinear); }, 0xd1b9afd4107eeeaf},
        {"bicubic rgb larger", [] { return Resampled(1700, 1001, ie24RGB, rfBicubic); }, 0x6fcebd1f6f751168},
        {"bilinear gray to half", [] { return Resampled(641, 405, ie8g, rfBilinear); }, 0x90e848929a8c6e12},
        {"bicubic rgb to half", [] { return Resampled(641, 405, ie24RGB, rfBicubic); }, 0x3178ade87c28272c},
        {"bicubic gray wider, lower", [] { return Resampled(1500, 300, ie8g, rfBicubic); }, 0xf5b58c6371102ae5},
        {"bilinear rgb narrower, taller", [] { return Resampled(500, 1200, ie24RGB, rfBilinear); }, 0x0b970633b09707c8},
        {"bicubic gray narrower, taller", [] { return Resampled(500, 1200, ie8g, rfBicubic); }, 0x948f827e627cf7c9},
        {"bicubic 16-bit gray larger", [] { return Resampled(1700, 1001, ie16g, rfBicubic); }, 0xe4e9b6b6ff8ec35a},
        {"bilinear 16-bit gray wider, lower", [] { return Resampled(1500, 300, ie16g, rfBilinear); },
         0x3f17d9b3e36bf243},
        {"bilinear rgb48 smaller", [] { return Resampled(900, 600, ieRGB48, rfBilinear); }, 0xef606ec9c22900af},
        {"bicubic rgb48 narrower, taller", [] { return Resampled(500, 1200, ieRGB48, rfBicubic); }, 0x537955a08fe1029c},
        {"bicubic rgb48 larger", [] { return Resampled(1924, 1217, ieRGB48, rfBicubic); }, 0xc940fec04d15516d},
        {"bicubic rgb wider, lower", [] { return Resampled(1500, 300, ie24RGB, rfBicubic); }, 0xbab80200503415b2},
        {"bilinear rgb48 wider, lower", [] { return Resampled(1500, 300, ieRGB48, rfBilinear); }, 0xf7b86f5a1e7e93eb},
        {"bilinear rgb three times", [] { return Resampled(4000, 2000, ie24RGB, rfBilinear); }, 0x69adff3ac3b07e54},
        // Exactly to a half and a third, where source boundaries meet every destination one.
        {"bilinear rgb exactly to half",
         [] {
             return Resampled(641, 405, ie24RGB, rfBilinear, {1282, 810});
         },
         0xe1484a3486420d66},
        {"bicubic 16-bit gray exactly to a third",
         [] {
             return Resampled(400, 270, ie16g, rfBicubic, {1200, 810});
         },
         0x1bede22f74463337},
        // Whole factors on each axis, one of them 1, and the whole picture to one pixel or one column.
        {"bilinear gray exactly to half and a third",
         [] {
             return Resampled(641, 270, ie8g, rfBilinear, {1282, 810});
         },
         0xf70cbd92cbe013b8},
        {"bicubic rgb48 exactly to a quarter, width kept",
         [] {
             return Resampled(1283, 200, ieRGB48, rfBicubic, {1283, 800});
         },
         0x7e82629d9b18aae8},
        {"bilinear rgb exactly to a fifth",
         [] {
             return Resampled(256, 162, ie24RGB, rfBilinear, {1280, 810});
         },
         0xc2ffc6383013c645},
        {"bicubic 16-bit gray exactly to half",
         [] {
             return Resampled(641, 405, ie16g, rfBicubic, {1282, 810});
         },
         0x89baac159c2cca39},
        {"bilinear gray exactly to half",
         [] {
             return Resampled(641, 405, ie8g, rfBilinear, {1282, 810});
         },
         0x449b21bb47aa97cb},
        {"bicubic rgb exactly to half, narrow",
         [] {
             return Resampled(35, 20, ie24RGB, rfBicubic, {70, 40});
         },
         0x0b0f3031e4207142},
        {"bilinear gray exactly to half, narrow",
         [] {
             return Resampled(9, 3, ie8g, rfBilinear, {18, 6});
         },
         0xdfc6eee9382e22bf},
        {"bicubic rgb exactly to half, wide",
         [] {
             return Resampled(2000, 9, ie24RGB, rfBicubic, {4000, 18});
         },
         0x48c54044a04acd68},
        {"bicubic rgb to one pixel", [] { return Resampled(1, 1, ie24RGB, rfBicubic); }, 0xe87da15acab25e81},
        {"bilinear gray to one column", [] { return Resampled(1, 811, ie8g, rfBilinear); }, 0x1c43a8e6937052e3},
        {"bicubic rgb tiny", [] { return Resampled(3, 2, ie24RGB, rfBicubic); }, 0x3ecf0f58a058f5d9},
        {"bilinear gray one row", [] { return Resampled(2600, 1, ie8g, rfBilinear); }, 0xf08d5edcb50731cc},
        // The grey of the processing component and of the pixel format.
        {"grey in place", [] { return Grayed(); }, 0x98420f998e8f57ad},
        {"grey plane", [] { return GrayPlane(); }, 0x59b96bc4dca0a6a1},
    };
}

TEST(PinnedOutputs, NoInstructionSetOrWorkerCountChangesAByte) {
    const int processors = IEProcessorCountCache.exchange(1);
    const InstructionSet limit = IEInstructionSetLimit.load();
    const ScopeExit restore([=] {
        IEProcessorCountCache = processors;
        IEInstructionSetLimit = limit;
    });
    for (const InstructionSet instructions : {InstructionSet::Plain, InstructionSet::Avx2, InstructionSet::Avx512}) {
        IEInstructionSetLimit = instructions;
        for (const int workers : {1, 7, std::max(PhysicalCoreCount(), 16)}) {
            IEProcessorCountCache = workers;
            for (const PinnedCase& pinned : Cases()) {
                char found[32];
                std::snprintf(found, sizeof found, "0x%016llx",
                              static_cast<unsigned long long>(Digest(pinned.Result())));
                char expected[32];
                std::snprintf(expected, sizeof expected, "0x%016llx", static_cast<unsigned long long>(pinned.Digest));
                EXPECT_STREQ(found, expected) << pinned.Name << " on " << workers << " workers, instruction set "
                                              << static_cast<int>(instructions);
            }
        }
    }
}

}  // namespace
}  // namespace qm::processing_test
