#include "components/sound/wave_player.h"

#include <QFile>
#include <QFileInfo>

#include "platform/settings/folders.h"
#include "platform/sound/sound.h"

namespace qm {
namespace {

Bytes ReadSound(const QString& path) {
    constexpr qint64 kLargestSound = 256 << 20;
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kLargestSound || !file.open(QIODevice::ReadOnly)) return {};
    return ToBytes(AsBytes(file.readAll()));
}

Bytes LoadSound(const TPlayerWave& player) {
    switch (player.WhereWave) {
        case wwInFile:
            return ReadSound(QFileInfo::exists(player.WaveName) ? player.WaveName : FindDataFile(player.WaveName));
        case wwInResource: return ReadSound(":/" + player.WaveName);
        case wwInRAM: return ToBytes(player.WaveImage);
    }
    return {};
}

}  // namespace

bool TPlayerWave::Play() const {
    return PlaySound(LoadSound(*this), {.Loop = Loop, .Async = Async});
}

}  // namespace qm
