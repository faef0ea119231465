#include "formats/jpeg/jpeg_codec.h"

#include <jerror.h>

#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace qm {
namespace {

// The codec's own text, with a question mark where it would put numbers.
QString MessageText(const jpeg_error_mgr& errors) {
    const int code = errors.msg_code;
    if (code < 0 || code > JWRN_TOO_MUCH_DATA) return "Corrupted";
    if (code == JMSG_COPYRIGHT || code == JMSG_VERSION) return {};
    const QRegularExpression placeholders(R"((0x)?%\d*l?[a-z]( +(0x)?%\d*l?[a-z])*)");
    return QString(errors.jpeg_message_table[code]).replace(placeholders, "?");
}

}  // namespace

JpegCodec::JpegCodec() {
    jpeg_std_error(&errors_);
    errors_.error_exit = [](j_common_ptr info) {
        From<JpegCodec>(info).guard_.Fail([&] { throw EIEJpegException(MessageText(*info->err)); });
    };
    errors_.emit_message = [](j_common_ptr info, int level) {
        if (level >= 0) return;  // a trace message
        ++info->err->num_warnings;
        From<JpegCodec>(info).lastWarningCode_ = info->err->msg_code;
        if (info->err->msg_code == JWRN_HIT_MARKER) From<JpegCodec>(info).lacksData_ = true;
    };
}

JpegDecompressor::JpegDecompressor() {
    Info.err = &errors_;
    Info.client_data = static_cast<JpegCodec*>(this);
    Call([&] { jpeg_create_decompress(&Info); });
    sourceManager_.init_source = sourceManager_.term_source = [](j_decompress_ptr) {};
    sourceManager_.fill_input_buffer = FillInputBuffer;
    sourceManager_.skip_input_data = SkipInputData;
    sourceManager_.resync_to_restart = jpeg_resync_to_restart;
    monitor_.progress_monitor = LimitScans;
    Info.src = &sourceManager_;
    Info.progress = &monitor_;
}

JpegDecompressor::~JpegDecompressor() {
    jpeg_destroy_decompress(&Info);
}

void JpegDecompressor::IEJpegSetFillInputBuffer(Source source) {
    source_ = std::move(source);
    sourceEnded_ = false;
    sourceManager_.next_input_byte = nullptr;
    sourceManager_.bytes_in_buffer = 0;
}

void JpegDecompressor::IEJpegSetStreamSource(TStream& stream) {
    IEJpegSetFillInputBuffer([&stream](ByteSpan buffer) { return stream.Read(buffer); });
}

boolean JpegDecompressor::FillInputBuffer(j_decompress_ptr info) {
    static constexpr std::uint8_t kEndOfImage[] = {0xFF, JPEG_EOI};
    auto& self = From<JpegDecompressor>(info);
    std::size_t count = 0;
    self.guard_.Callback([&] { count = self.source_(self.buffer_); });
    self.sourceEnded_ = count == 0;
    if (self.sourceEnded_) WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = self.sourceEnded_ ? kEndOfImage : self.buffer_.data();
    info->src->bytes_in_buffer = self.sourceEnded_ ? sizeof(kEndOfImage) : count;
    return TRUE;
}

void JpegDecompressor::SkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    while (std::cmp_greater(count, info->src->bytes_in_buffer)) {
        count -= static_cast<long>(info->src->bytes_in_buffer);
        FillInputBuffer(info);
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= count;
}

// A scan of a dozen bytes can make the codec walk the whole picture, so a large picture is allowed fewer scans: about
// four seconds of walking blocks. Real files have about ten.
void JpegDecompressor::LimitScans(j_common_ptr info) {
    constexpr int kMaxScans = 500;
    constexpr int kFewestAllowed = 32;
    constexpr std::int64_t kMaxBlockVisits = 200'000'000;
    auto& self = From<JpegDecompressor>(info);
    std::int64_t blocks = 1;
    for (const jpeg_component_info& component : std::span(self.Info.comp_info, self.Info.num_components)) {
        blocks += std::int64_t{component.width_in_blocks} * component.height_in_blocks;
    }
    const auto allowed =
        static_cast<int>(std::clamp<std::int64_t>(kMaxBlockVisits / blocks, kFewestAllowed, kMaxScans));
    if (self.Info.input_scan_number > allowed) {
        self.guard_.Fail([allowed] {
            throw EIEJpegException(
                QString("Too many JPEG scans, more than the %1 of a picture of this size").arg(allowed));
        });
    }
}

void JpegDecompressor::IEJpegReadHeader(bool requireImage) {
    Call([&] { jpeg_read_header(&Info, requireImage); });
}

void JpegDecompressor::IEJpegStartDecompress() {
    Call([&] { jpeg_start_decompress(&Info); });
}

void JpegDecompressor::IEJpegReadScanlines(std::uint8_t* row) {
    Call([&] { jpeg_read_scanlines(&Info, &row, 1); });
}

void JpegDecompressor::IEJpegFinishDecompress() {
    Call([&] { jpeg_finish_decompress(&Info); });
}

JpegCompressor::JpegCompressor(TStream& stream) : stream_(stream) {
    Info.err = &errors_;
    Info.client_data = static_cast<JpegCodec*>(this);
    Call([&] { jpeg_create_compress(&Info); });
    destination_.init_destination = [](j_compress_ptr info) { From<JpegCompressor>(info).Flush(0); };
    destination_.empty_output_buffer = [](j_compress_ptr info) -> boolean {
        From<JpegCompressor>(info).Flush(kBufferSize);
        return TRUE;
    };
    destination_.term_destination = [](j_compress_ptr info) {
        From<JpegCompressor>(info).Flush(kBufferSize - info->dest->free_in_buffer);
    };
    Info.dest = &destination_;
}

JpegCompressor::~JpegCompressor() {
    jpeg_destroy_compress(&Info);
}

void JpegCompressor::Flush(std::size_t count) {
    guard_.Callback([&] { stream_.WriteBuffer(ByteView(buffer_).first(count)); });
    destination_.next_output_byte = buffer_.data();
    destination_.free_in_buffer = buffer_.size();
}

J_DCT_METHOD ToDctMethod(TIEJpegDctMethod method) {
    switch (method) {
        case TIEJpegDctMethod::FastInteger: return JDCT_IFAST;
        case TIEJpegDctMethod::Float: return JDCT_FLOAT;
        default: return JDCT_ISLOW;
    }
}

}  // namespace qm
