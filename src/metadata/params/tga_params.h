// The TGA members of the parameter set.
#pragma once

#include <QDateTime>
#include <QString>
#include <tuple>

#include "platform/graphics/color.h"

namespace qm {

struct TgaParams {
    int TGAXPos = 0;
    int TGAYPos = 0;
    bool TGACompressed = true;
    QString TGAImageID;
    QString TGAAuthor;
    QDateTime TGADate = QDate::currentDate().startOfDay();
    QString TGAJobName;
    TRGB TGABackground{0, 0, 0};
    double TGAAspectRatio = 1.0;
    double TGAGamma = 2.2;
    bool TGAGrayLevel = false;  // 8-bit data is grey rather than colour-mapped

    // What AssignSaveOptions copies.
    static constexpr std::tuple SaveOptions{&TgaParams::TGACompressed, &TgaParams::TGAGrayLevel};
};

}  // namespace qm
