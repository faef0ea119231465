// A holder of one platform bitmap that some control shows; a component can be attached to it in place of a view.
#pragma once

#include <QObject>
#include <functional>

#include "platform/graphics/platform_bitmap.h"

namespace qm {

class TImage : public QObject {
public:
    using QObject::QObject;

    // Says that `Bitmap` was changed and should be shown again.
    void Modified() const {
        if (OnChange) OnChange();
    }

    TBitmap Bitmap;
    std::function<void()> OnChange;
};

}  // namespace qm
