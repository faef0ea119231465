#include <gmock/gmock.h>

#include <map>

#include "imageio/acquisition/wia_client.h"
#include "imageio/lumivex_io.h"
#include "imageio/video/direct_show.h"
#include "support/sample_pictures.h"

namespace qm {
namespace {

TEST(Acquisition, OnlyCamerasAndScannersMakeEvents) {
    using Device = std::map<std::string_view, std::string_view>;
    const auto eventOf = [](Device device) {
        return ToImagingDeviceEvent([&](const char* name) { return device[name]; });
    };
    EXPECT_EQ(eventOf({{"ACTION", "add"}, {"SUBSYSTEM", "video4linux"}}), DeviceEvent::ItemCreated);
    EXPECT_EQ(eventOf({{"ACTION", "remove"}, {"DEVTYPE", "usb_device"}, {"ID_USB_INTERFACES", ":080650:060101:"}}),
              DeviceEvent::ItemDeleted);
    EXPECT_EQ(eventOf({{"ACTION", "change"}, {"DEVTYPE", "usb_device"}, {"libsane_matched", "yes"}}),
              DeviceEvent::TreeUpdated);
    EXPECT_EQ(eventOf({{"ACTION", "bind"}, {"SUBSYSTEM", "video4linux"}}), std::nullopt);
    EXPECT_EQ(eventOf({{"ACTION", "add"}, {"DEVTYPE", "usb_device"}, {"ID_USB_INTERFACES", ":030101:"}}), std::nullopt);
}

TEST(Acquisition, TheClientPassesOnEventsAndProgress) {
    TLumivexIO io;
    std::vector<DeviceEvent> heard;
    io.GetWia().OnWiaEvent = [&] { heard.push_back(*io.GetWia().LastWiaEvent); };
    io.GetWia().ImageEventCallback(DeviceEvent::TreeUpdated);
    EXPECT_THAT(heard, testing::ElementsAre(DeviceEvent::TreeUpdated));

    io.OnProgress = [&](int percent) { io.Aborting = percent > 50; };
    EXPECT_TRUE(io.GetWia().OnProgress(50));
    EXPECT_FALSE(io.GetWia().OnProgress(51));
}

TEST(Acquisition, AHandlerMayKeepAPictureFromTheComponent) {
    TLumivexIO io;
    TIEBitmap scan = SamplePicture();
    io.OnAcquireBitmap = [](TIEBitmap&, bool& handled) { handled = true; };
    EXPECT_EQ(io.ReceiveAcquiredBitmap(scan), nullptr);
    EXPECT_TRUE(io.GetIEBitmap()->IsEmpty());
    io.OnAcquireBitmap = nullptr;
    EXPECT_EQ(io.ReceiveAcquiredBitmap(scan), &io.Params);
    EXPECT_EQ(LargestDifference(*io.GetIEBitmap(), scan), 0);
}

TEST(Acquisition, AGraphThatCannotBeBuiltDeliversNothing) {
    TIEDirectShow missingElement;
    missingElement.VideoCaptureFilter = {"no-such-camera"};
    TIEDirectShow missingDisc;
    missingDisc.DvdFolder = "/no/such/disc";
    for (TIEDirectShow* graph : {&missingElement, &missingDisc}) {
        graph->UseSampleGrabber = true;
        graph->OpenGraph();
        graph->RunGraph();
        graph->SeekTo(5);
        TIEBitmap frame;
        EXPECT_FALSE(graph->GetFrame(frame, false));
        EXPECT_EQ(graph->GetDuration(), 0);
    }
}

}  // namespace
}  // namespace qm
