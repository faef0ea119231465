// The I/O component's frames of video files.
#include "formats/common/reading.h"
#include "imageio/lumivex_io.h"
#include "imageio/video/video_file.h"
#include "platform/arithmetic.h"
#include "platform/scoped.h"

namespace qm {
namespace {

constexpr char kNoVideo[] = "The file holds no video that can be decoded";
constexpr char kUndecodedFrame[] = "The frame cannot be decoded";

void DescribeStream(const AviStreamInfo& stream, TIOParamsVals& params) {
    params.AVIFrameCount = stream.Length;
    params.AVIFrameDelayTime = stream.FrameDelay();
}

void DescribeDepth(int bitCount, TIOParamsVals& params) {
    const bool indexed = bitCount <= 8;
    params.SamplesPerPixel = indexed ? 1 : 3;
    params.BitsPerSample = indexed ? bitCount : bitCount == 15 ? 5 : 8;
}

// A graph that left the video out for its size says so, which is no abort.
template <typename File>
void RefuseTooLarge(std::unique_ptr<File>& file) {
    const QString refusal = file ? file->Graph.GetRefusal() : QString();
    if (refusal.isEmpty()) return;
    file.reset();
    throw EPictureTooLarge(refusal);
}

}  // namespace

int TLumivexIO::OpenAVIFile(const QString& fileName) {
    CloseAVIFile();
    Params.AVIFrameCount = 0;
    Params.FileName = fileName;
    Params.FileType = kFormatUnknown;
    aviFile_ = AviFile::Open(fileName);
    RefuseTooLarge(aviFile_);
    Aborting = false;
    if (!aviFile_) Refuse(kNoVideo);
    if (aviFile_) DescribeStream(aviFile_->Stream, Params);
    return Params.AVIFrameCount;
}

void TLumivexIO::CloseAVIFile() {
    aviFile_.reset();
}

void TLumivexIO::LoadFromAVI(int frameIndex) {
    Perform([=, this] { ReadAviFrame(frameIndex); });
}

void TLumivexIO::ReadAviFrame(int index) {
    BeginWork();
    if (Aborting || !PrepareBitmap() || !aviFile_ || index < 0 || index >= aviFile_->Stream.Length) return;
    DescribeStream(aviFile_->Stream, Params);
    // The decoder would show the last frame in place of one that is missing.
    if (index >= aviFile_->FramesHeld) return Fail(kCutShort);
    if (!aviFile_->ReadFrame(index, *GetIEBitmap())) return Fail(kUndecodedFrame);
    DescribeDepth(aviFile_->Stream.BitCount, Params);
    SetDefaultResolution(Params);
    Params.SetImageSize(GetIEBitmap()->GetSize());
    Params.FreeColorMap();
    Update();
}

// One operation, so that an I/O thread does not find the file closed under it.
void TLumivexIO::LoadAviFile(const QString& fileName) {
    Perform([=, this] {
        OpenAVIFile(fileName);
        if (Aborting) return;
        const ScopeExit close([this] { CloseAVIFile(); });
        // A picture that the file does not hold is a failed load, not the picture that was there before.
        if (Params.ImageIndex < 0 || Params.ImageIndex >= aviFile_->Stream.Length) {
            return Fail(NoPictureReason(Params.ImageIndex));
        }
        ReadAviFrame(Params.ImageIndex);
        Params.FileType = kFormatAvi;
    });
}

int TLumivexIO::OpenMediaFile(const QString& fileName) {
    CloseMediaFile();
    Aborting = true;
    mediaFile_ = std::make_unique<VideoFile>(fileName);
    mediaFile_->Measure();
    RefuseTooLarge(mediaFile_);
    if (mediaFile_->FrameCount == 0) {
        Refuse(kNoVideo);
        return 0;
    }

    Aborting = false;
    Params.MediaFileFrameCount = mediaFile_->FrameCount;
    Params.FileType = kFormatUnknown;
    Params.FileName = fileName;
    Params.SetImageSize(mediaFile_->GetFrameSize());
    return mediaFile_->FrameCount;
}

void TLumivexIO::CloseMediaFile() {
    mediaFile_.reset();
}

bool TLumivexIO::IsMediaFileOpen() const {
    return mediaFile_ != nullptr;
}

void TLumivexIO::LoadFromMediaFile(int frameIndex) {
    if (!mediaFile_ || !GetIEBitmap() || frameIndex < 0 || frameIndex >= mediaFile_->FrameCount) return;
    Params.SetImageIndex(frameIndex);
    Aborting = false;
    if (!mediaFile_->ReadFrame(frameIndex, *GetIEBitmap())) Refuse(kUndecodedFrame);
    Params.MediaFileFrameDelayTime = Round(mediaFile_->FrameDuration);
    Update();
}

}  // namespace qm
