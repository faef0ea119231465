// What steers the preview of the open and save dialogs.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "imagecore/resample/resample_filter.h"

namespace qm {

class TIEView;

enum TIEDBorderStyle : std::uint8_t { iepsDefault, iepsCropped, iepsCropShadow, iepsSoftShadow };

// `viewer` is the TLumivexVect for one picture, or the TLumivexMView for the frames of a file.
using TIEFileDlgPreviewEvent = std::function<void(TIEView& viewer, const QString& fileName, bool paramsOnly)>;

struct PreviewSettings {
    bool ShowAllFrames = true;  // a file of several frames is shown as a strip
    bool AutoAdjustDPI = false;
    bool FilteredAdjustDPI = false;
    TResampleFilter ZoomFilter = rfFastLinear;
    std::optional<TIEDBorderStyle> PreviewBorderStyle;  // none: a chessboard in a border
    TIEFileDlgPreviewEvent OnPreviewFile;               // loads the file in the preview's place

    // Whether an animation plays as soon as it is selected.
    bool GetAlwaysAnimate() const { return alwaysAnimate_; }
    void SetAlwaysAnimate(bool animate) {
        alwaysAnimate_ = animate;
        if (animate) ShowAllFrames = true;
    }

private:
    bool alwaysAnimate_ = false;
};

}  // namespace qm
