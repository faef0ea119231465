// The page layout that the print dialogs show and write back, so that the next dialog opens with the same choices.
#pragma once

#include <cstdint>

namespace qm {

// The value divided by 3 is the vertical place, and the remainder the horizontal one.
enum class TIEPagePlacement : std::uint8_t {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Center,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

enum class TIEPrintSizeMode : std::uint8_t { Normal, FitToPage, StretchToPage, SpecifiedSize };

enum TIEDialogsMeasureUnit : std::uint8_t { ieduInches, ieduCm, ieduSelectableDefInches, ieduSelectableDefCm };

// Lengths are in the unit in which the dialog showed them.
struct TIOPrintPreviewParams {
    double TopMargin = 1.0;
    double LeftMargin = 1.0;
    double RightMargin = 1.0;
    double BottomMargin = 1.0;
    TIEPagePlacement PagePlacement = TIEPagePlacement::Center;
    TIEPrintSizeMode SizeMode = TIEPrintSizeMode::FitToPage;
    double SpecifiedWidth = -1.0;  // 0 or less: not given
    double SpecifiedHeight = -1.0;
    double GammaValue = 1.0;
};

}  // namespace qm
