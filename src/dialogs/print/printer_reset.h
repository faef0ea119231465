// Takes a printer back to its driver's defaults before a print dialog opens.
#pragma once

class QPrinter;

namespace qm {

// The device, the number of copies, the orientation and the job's title stay as they are.
void IEResetPrinter(QPrinter& printer);

}  // namespace qm
