// The PXM members of the parameter set.
#pragma once

#include <QStringList>

namespace qm {

struct PxmParams {
    QStringList PXMComments;
};

}  // namespace qm
