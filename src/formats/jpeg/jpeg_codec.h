// libjpeg's compressor and decompressor, bound to a stream, with their errors turned into exceptions.
#pragma once

#include <cstdio>  // jpeglib.h expects FILE to be known
#include <functional>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "formats/common/long_jump.h"
#include "formats/jpeg/jpeg_format.h"

namespace qm {

// Calls into libjpeg go through Call, which throws EIEJpegException or what the stream threw.
class JpegCodec {
public:
    JpegCodec(const JpegCodec&) = delete;
    JpegCodec& operator=(const JpegCodec&) = delete;

    template <typename Step>
    void Call(const Step& step) {
        guard_.Call(step);
    }

    int WarningCount() const { return static_cast<int>(errors_.num_warnings); }
    int LastWarningCode() const { return lastWarningCode_; }
    // Whether the entropy decoder wanted bits that the data did not hold, and put zeros in their place. An end of
    // data where the codec merely looked ahead, as behind a stream without its end of image, does not count.
    bool LacksData() const { return lacksData_; }

protected:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    JpegCodec();
    ~JpegCodec() = default;

    template <typename Self>
    static Self& From(auto* info) {
        return static_cast<Self&>(*static_cast<JpegCodec*>(info->client_data));
    }

    LongJumpGuard guard_;
    jpeg_error_mgr errors_{};
    Bytes buffer_ = Bytes(kBufferSize);

private:
    int lastWarningCode_ = 0;
    bool lacksData_ = false;
};

class JpegDecompressor : public JpegCodec {
public:
    // Fills the buffer as far as it can and returns the number of bytes; 0 ends the image.
    using Source = std::function<std::size_t(ByteSpan buffer)>;

    JpegDecompressor();
    ~JpegDecompressor();

    void IEJpegSetFillInputBuffer(Source source);
    void IEJpegSetStreamSource(TStream& stream);
    // What was fetched from the source and not yet used.
    std::size_t UnreadBytes() const { return sourceEnded_ ? 0 : sourceManager_.bytes_in_buffer; }
    // Whether the codec asked for more than the source held.
    bool SourceEnded() const { return sourceEnded_; }

    // Without `requireImage` a stream of tables alone will do.
    void IEJpegReadHeader(bool requireImage = true);
    void IEJpegStartDecompress();
    // Of output_width x output_components bytes.
    void IEJpegReadScanlines(std::uint8_t* row);
    void IEJpegFinishDecompress();

    jpeg_decompress_struct Info{};

private:
    static boolean FillInputBuffer(j_decompress_ptr info);
    static void SkipInputData(j_decompress_ptr info, long count);
    static void LimitScans(j_common_ptr info);

    Source source_;
    bool sourceEnded_ = false;
    jpeg_source_mgr sourceManager_{};
    jpeg_progress_mgr monitor_{};
};

class JpegCompressor : public JpegCodec {
public:
    explicit JpegCompressor(TStream& stream);
    ~JpegCompressor();

    jpeg_compress_struct Info{};

private:
    void Flush(std::size_t count);

    TStream& stream_;
    jpeg_destination_mgr destination_{};
};

J_DCT_METHOD ToDctMethod(TIEJpegDctMethod method);

}  // namespace qm
