// Where the program, its data and the user's settings are. None of these needs an application object.
#pragma once

#include <QString>

namespace qm {

QString ExePath();
// Folders come without a trailing separator.
QString ExeFolder();

// $XDG_CONFIG_HOME, and our own folder in it, which may not exist yet.
QString UserConfigFolder();
QString ProductConfigFolder();

// A file or folder installed with the program, such as "camera.wav"; empty when there is none.
QString FindDataFile(const QString& name);

// The one folder that comes with its trailing separator.
QString GetTempFolder();

}  // namespace qm
