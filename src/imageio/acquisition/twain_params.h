// The scanner settings that every I/O component keeps, and the release of a TWAIN source manager.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "imagecore/containers/item_list.h"
#include "platform/bytes.h"

namespace qm {

// The scanner log is off while this is empty.
inline QString IETwainLogFileName;

// Appends the date, the time and `text` as one line. The file must exist.
void TwainLog(const QString& text);

// What stays loaded from one acquisition to the next.
struct TwainSharedState {
    void* Module = nullptr;  // of the source manager, from dlopen
    void* Entry = nullptr;
    QPointer<QObject> ProxyWindow;  // owned
};

// How the application introduces itself to the source manager (TW_IDENTITY).
struct TwainIdentity {
    using Text = std::array<char, 34>;

    std::uint32_t Id = 0;
    std::uint16_t MajorVersion = 1;
    std::uint16_t MinorVersion = 0;
    std::int16_t Language = -1;  // the user's
    std::uint16_t Country = 1;
    Text Information{" "};
    std::uint16_t ProtocolMajor = 1;
    std::uint16_t ProtocolMinor = 9;
    std::uint32_t SupportedGroups = 3;  // control and image
    Text Manufacturer{" "};
    Text ProductFamily{" "};
    Text ProductName{" "};
};

enum class TwainState : std::uint8_t { ManagerNotLoaded = 1, ManagerLoaded };

struct TIETWainSession {
    TwainSharedState& Shared;
    TwainState State = TwainState::ManagerNotLoaded;
    void* Module = nullptr;
    void* Entry = nullptr;
    TwainIdentity Identity;
};

TIETWainSession TwainInitSession(TwainSharedState& shared);

// Without `force` both leave the shared state as it is, for later sessions.
void DestroyProxyWindow(TIETWainSession& session, bool force);
// True when the session is left without a source manager.
bool IETW_UnloadSourceManager(TIETWainSession& session, bool force);

void TwainReleaseShared(TwainSharedState& shared);

// The settings that a reset puts back. A list holds the values that a source offers.
struct TwainSettings {
    bool ShowSourceDialog = true;
    bool ShowSettingsOnly = false;
    std::vector<Bytes> Sources;
    int SelectedSource = 0;
    bool SourcesAreListed = false;
    bool CapabilitiesAreRead = false;
    TIEDoubleList XResolutions;
    TIEDoubleList YResolutions;
    TIEDoubleList XScalings;
    TIEDoubleList YScalings;
    TIEIntegerList PixelTypes;
    TIEIntegerList BitDepths;
    double Gamma = 2.2;
    std::array<double, 2> PhysicalSize{};
    bool UseFeeder = false;
    TIEIntegerList Orientations;
    bool ShowProgress = true;
    std::array<float, 4> Frame{};
    bool BufferedTransfer = true;
    bool UseMemoryHandles = true;
    bool FileTransfer = false;
    bool AutoFeed = false;
    bool Duplex = false;
    TIEDoubleList Contrasts;
    TIEDoubleList Brightnesses;
    TIEDoubleList Thresholds;
    TIEDoubleList Rotations;
    bool UndefinedImageSize = false;
    TIEIntegerList PaperSizes;
    bool AutoScan = false;
    bool AutoDeskew = false;
    bool AutoBorderDetection = false;
    bool AutoBrightness = false;
    bool AutoRotate = false;
    int DiscardBlankPages = -2;
    bool FrameIsSet = false;
    double Highlight = -1;
    double Shadow = -1;
    QString AppVersion;
    QString AppManufacturer;
    QString AppProductFamily;
    QString AppProductName;
    bool CompatibilityMode = false;
    std::int16_t Language = -1;
    std::int16_t Country = 1;
    Bytes SourceSettings;
    int LastError = 0;
    QString LastErrorText;
};

class TIETWainParams : public TwainSettings {
public:
    // The component for many images wants the feeder.
    explicit TIETWainParams(bool forManyImages = false);
    TIETWainParams(const TIETWainParams&) = delete;
    TIETWainParams& operator=(const TIETWainParams&) = delete;
    ~TIETWainParams();

    void Reset();

    // A reset leaves these alone.
    std::array<float, 4> LastFrame{};
    TwainSharedState Shared;

private:
    bool forManyImages_;
};

}  // namespace qm
