#include "imageio/io_startup.h"

#include <mutex>
#include <utility>
#include <vector>

#include "formats/gif/gif_lzw.h"
#include "formats/tiff/tiff_lzw.h"
#include "imagecore/library/settings.h"
#include "imageio/acquisition/twain_params.h"
#include "imageio/io_picture_codec.h"
#include "imageio/registry/format_registry.h"

namespace qm {
namespace {

std::mutex installationMutex;
bool isInstalled = false;
std::vector<TIEIOPlugin> plugins;

void Install() {
    IEGifLzwDecoder = GifLzwDecode;
    IEGifLzwEncoder = GifLzwEncode;
    IETiffLzwDecoder = TiffLzwDecode;
    IETiffLzwEncoder = TiffLzwEncode;
    RegisterBuiltInFormats();
    PictureCodec::Install(std::make_unique<IOPictureCodec>());
    isInstalled = true;
}

void ResetSettings() {
    IEUseRtlFileExists = false;
    IETempDirectory.clear();
    IETwainLogFileName.clear();
    IEColorManagement = false;
    IEQuantizerEngine = -1;
    IENeuralQuantQuality = -1;
    IERelativeBufferedReads = false;
    IECmykProfileConversion = true;
    IEMetafileSizeLimit = kDefaultMetafileSizeLimit;
}

}  // namespace

void LumivexIOInitialization() {
    const std::scoped_lock lock(installationMutex);
    Install();
    ResetSettings();
}

void EnsureImageIOInstalled() {
    const std::scoped_lock lock(installationMutex);
    if (!isInstalled) Install();
}

void LumivexIOFinalization() {
    const std::scoped_lock lock(installationMutex);
    for (const TIEIOPlugin& plugin : std::exchange(plugins, {})) {
        UnregisterFileFormat(plugin.FileType);
        if (plugin.Unload) plugin.Unload();
    }
    PictureCodec::Install(nullptr);
    FreeFileFormats();
    IETempDirectory.clear();
    isInstalled = false;
}

void AddIOPlugin(TIEIOPlugin plugin) {
    const std::scoped_lock lock(installationMutex);
    plugins.push_back(std::move(plugin));
}

}  // namespace qm
