// The state of the editor's tool bars and of the new-canvas dialog, kept in the registry from one run to the next.
#pragma once

#include <QString>

#include "platform/graphics/color.h"

namespace qm {

// Values come back as they were stored: the texts need not be numbers, nor the numbers in range.
struct GuiSettings {
    QString FontName = "Arial";  // stored up to its first "="
    QString FontSize = "16";
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Align = 1;  // 0 left, 1 centre, 2 right; any other value presses no button

    TColor Foreground = clBlack;
    TColor Background = clSkyBlue;

    QString NewWidth = "800";
    QString NewHeight = "600";
    TColor NewBackground = clSkyBlue;

    int Transparency = 255;
    bool Shadow = false;
    int ExportFileTypeIndex = 3;

    friend bool operator==(const GuiSettings&, const GuiSettings&) = default;
};

GuiSettings LoadGuiSettings();
void SaveGuiSettings(GuiSettings settings);

}  // namespace qm
