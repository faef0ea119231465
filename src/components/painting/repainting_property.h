// The setter that most properties of a control share.
#pragma once

#include <QWidget>
#include <type_traits>

namespace qm {

template <typename T>
void StoreAndRepaint(QWidget* control, T& field, const std::type_identity_t<T>& value) {
    field = value;
    control->update();
}

}  // namespace qm
