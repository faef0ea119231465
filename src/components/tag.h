// A number that any widget or action can carry; the flat skin reads it.
#pragma once

#include <QObject>
#include <QVariant>

namespace qm {

// Keeps a form, menu, item or control, and the controls directly inside it, out of the flat skin.
inline constexpr int kTagUnskinned = 999;
// A button or box takes its parent's colour as its face.
inline constexpr int kTagParentFace = 1000;
// On a push button with an icon, these also drop the border, and align the caption to the left.
inline constexpr int kTagBorderless = 1001;
inline constexpr int kTagLeftCaption = 1002;

inline int GetTag(const QObject* object) {
    return object ? object->property("Tag").toInt() : 0;
}
inline void SetTag(QObject* object, int tag) {
    object->setProperty("Tag", tag);
}

}  // namespace qm
