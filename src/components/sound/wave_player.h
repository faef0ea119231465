// Plays one wave sound.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/bytes.h"

namespace qm {

enum TWhereWave : std::uint8_t { wwInFile, wwInResource, wwInRAM };

class TPlayerWave {
public:
    // A file is looked for from the current directory, then among the installed data. A resource is named by its
    // path among those compiled into the program.
    QString WaveName;
    ByteView WaveImage;  // a whole wave file, for wwInRAM
    TWhereWave WhereWave = wwInFile;
    bool Loop = false;  // until another sound is played; needs Async
    bool Async = false;

    // False when the sound cannot be found or played.
    bool Play() const;
};

}  // namespace qm
