#include "imageio/acquisition/wia_client.h"

namespace qm {

TIEWia::TIEWia() : monitor_(ImagingDeviceMonitor::Start([this](DeviceEvent event) { ImageEventCallback(event); })) {}

void TIEWia::ImageEventCallback(DeviceEvent event) {
    LastWiaEvent = event;
    if (OnWiaEvent) OnWiaEvent();
}

}  // namespace qm
