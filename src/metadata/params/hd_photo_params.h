// The HD Photo members of the parameter set.
#pragma once

namespace qm {

struct HdPhotoParams {
    double HDPImageQuality = 0.9;
    bool HDPLossless = false;
};

}  // namespace qm
