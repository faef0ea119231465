// The list of file types that a dialog offers: descriptions and their patterns, all separated by "|".
#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

#include "imagecore/library/languages.h"

namespace qm {

enum class FileAccess : std::uint8_t { Open, Save };

struct FilterEntry {
    QString Description;
    QString Patterns;  // "*.jpg;*.jpeg"
};

// The formats of the registry that can be read or written, and the video files.
QString BuildFilter(FileAccess access, TMsgLanguage language);

std::vector<FilterEntry> SplitFilter(const QString& filter);

// Entries count from 1. The first that names the file's extension, or else the very first.
int FindFilterIndex(const QString& filter, const QString& fileName);

// Empty when there is no such entry.
QString FilterPattern(const QString& filter, int index);

// ".jpg" for "*.jpg;*.jpeg"; empty where any extension matches.
QString FirstPatternExtension(const QString& patterns);

}  // namespace qm
