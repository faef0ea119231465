// The five lines in which the open and save dialogs describe the selected file.
#pragma once

#include <QString>
#include <cstdint>

#include "dialogs/messages/message_table.h"
#include "metadata/io_params.h"

namespace qm {

struct FileDescription {
    QString Dimensions;  // "640 x 480 pixel   3 frames"
    QString Colors;      // "256 Colors (8 bit)"
    QString Resolution;  // "96 x 96 dpi"
    QString Format;
    QString Sizes;  // of the file, and of its picture in memory
};

FileDescription DescribeFile(const TIOParamsVals& params, std::int64_t fileSize, int frameCount, Messages text);

}  // namespace qm
