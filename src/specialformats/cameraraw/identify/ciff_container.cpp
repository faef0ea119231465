// What decoding needs of a CIFF file: names, the size of the frame, the code table and the white balance.
#include "formats/tiff/bit_packing.h"
#include "platform/io/byte_writer.h"
#include "specialformats/cameraraw/identify/ciff_heap.h"
#include "specialformats/cameraraw/identify/containers.h"
#include "specialformats/cameraraw/identify/fields.h"

namespace qm::raw {
namespace {

enum RecordType {
    kPresetGains = 0x0032,
    kMakeAndModel = 0x080A,
    kShotSettings = 0x102A,
    kColorSettings = 0x102C,
    kWhiteSample = 0x1030,
    kSensorSize = 0x1031,
    kBalanceTable = 0x10A9,
    kDecoderTable = 0x1835,
};

// From the white balance that was set to its place in the records kPresetGains and kBalanceTable.
constexpr std::array kPresetSlots{1, 2, 3, 4, 5, 1};
constexpr std::array kEos10DSlots{0, 1, 3, 4, 5, 6, 0, 0, 2, 8};

class CiffParser {
public:
    CiffParser(ByteReader& in, Camera& camera) : in_(in), camera_(camera) {}

    void Parse() {
        const auto isSubHeap = [](int type) { return type >> 8 == 0x28 || type >> 8 == 0x30; };
        for (const CiffRecord& record : ReadCiffRecords(in_, isSubHeap)) {
            ReadIfPresent([&] { Take(record.Type, record.Position); });
        }
        if (balanceIndex_ == 0 && !IsModel("EOS D30")) camera_.CameraRedRatio = kAutomaticBalance;
    }

private:
    static constexpr int kUnknownBalance = -1;
    static constexpr int kFromWhiteSample = 15;

    bool IsModel(const char* model) const { return camera_.ModelName == QString("Canon ") + model; }
    bool BalanceIsIn(std::span<const int> slots) const {
        return balanceIndex_ >= 0 && balanceIndex_ < std::ssize(slots);
    }

    void Take(int type, std::int64_t data) {
        switch (type) {
            case kMakeAndModel: return ReadNames(data);
            case kShotSettings: return ReadBalanceIndex(data);
            case kColorSettings: return ReadColorSettings(data);
            case kPresetGains: return ReadPresetGains(data);
            case kBalanceTable: return ReadBalanceTable(data);
            case kWhiteSample: return RawCiffWhiteBlock(data);
            case kSensorSize:
                camera_.FrameWidth = ValueAt<std::uint16_t>(in_, data + 2);
                camera_.FrameHeight = in_.U16();
                return;
            case kDecoderTable: camera_.CanonTableNumber = ValueAt<std::uint32_t>(in_, data); return;
            default: return;
        }
    }

    void ReadNames(std::int64_t data) {
        const ByteView maker = UpToZero(BytesAt(in_, data, kMaxNameLength));
        camera_.MakerName = NameFrom(maker);
        camera_.ModelName = NameFrom(BytesAt(in_, data + std::ssize(maker) + 1, kMaxNameLength));
    }

    void ReadBalanceIndex(std::int64_t data) {
        balanceIndex_ = ValueAt<std::uint16_t>(in_, data + 14);
        if (balanceIndex_ == 6 && (IsModel("EOS DIGITAL REBEL") || IsModel("EOS 300D DIGITAL"))) balanceIndex_ = 7;
    }

    void ReadColorSettings(std::int64_t data) {
        if (IsModel("PowerShot G1") || IsModel("PowerShot Pro90 IS")) {
            const auto white = ValuesAt<4>(in_, data + 120);
            camera_.WhiteBlock[0][1] = white[0] << 4;
            camera_.WhiteBlock[0][0] = white[1] << 4;
            camera_.WhiteBlock[1][0] = white[2] << 4;
            camera_.WhiteBlock[1][1] = white[3] << 4;
        } else if (balanceIndex_ == 6 && ValueAt<std::uint32_t>(in_, data + 100) == 0) {
            balanceIndex_ = kFromWhiteSample;
        } else {
            ReadGains(data + 100);
        }
    }

    void ReadPresetGains(std::int64_t data) {
        if (IsModel("EOS D30")) return ReadGains(data + 72);
        const int slot = BalanceIsIn(kPresetSlots) ? kPresetSlots[balanceIndex_] : 0;
        if (camera_.CameraRedRatio == 0) ReadGains(data + 80 + 8 * slot);
    }

    void ReadGains(std::int64_t position) {
        const auto gains = ValuesAt<4>(in_, position);
        camera_.CameraRedRatio = Ratio(gains[1], gains[0]);
        camera_.CameraBlueRatio = gains[3] == 0 ? gains[2] : Ratio(gains[2], gains[3]);
    }

    void ReadBalanceTable(std::int64_t data) {
        if (balanceIndex_ == kUnknownBalance) return;
        if (IsModel("EOS 10D") && BalanceIsIn(kEos10DSlots)) balanceIndex_ = kEos10DSlots[balanceIndex_];
        const auto gains = ValuesAt<4>(in_, data + 2 + 8 * balanceIndex_);
        camera_.CameraRedRatio = Ratio(gains[0], gains[1]);
        camera_.CameraBlueRatio = Ratio(gains[3], gains[2]);
    }

    void RawCiffWhiteBlock(std::int64_t data) {
        constexpr std::uint32_t kEightByEight = 0x80008;
        constexpr std::array<std::uint16_t, 2> kMask{0x6B2D, 0x1C58};
        if (balanceIndex_ < kFromWhiteSample) return;
        if (ValueAt<std::uint32_t>(in_, data + 2) != kEightByEight || in_.U32() == 0) return;
        const int depth = in_.U16();
        if (depth != 10 && depth != 12) return;

        ByteWriter unmasked(ByteOrder::Big);
        for (int word = 0; word < 64 * depth / 16; ++word) unmasked.U16(in_.U16() ^ kMask[word % 2]);
        const Bytes packed = unmasked.Take();
        tiff::BitReader bits(packed);
        for (auto& row : camera_.WhiteBlock) {
            for (std::uint16_t& value : row) value = bits.Read(depth) << (14 - depth);
        }
    }

    ByteReader& in_;
    Camera& camera_;
    int balanceIndex_ = kUnknownBalance;
};

}  // namespace

void RawParseCiff(ByteReader& in, Camera& camera) {
    camera.IsCiff = true;
    camera.SensorOffset = ValueAt<std::uint32_t>(in, 2);
    CiffParser(in, camera).Parse();
}

}  // namespace qm::raw
