#include "imageio/acquisition/twain_params.h"

#include <dlfcn.h>

#include <utility>

#include "imagecore/library/debug_log.h"
#include "platform/errors.h"

namespace qm {

void TwainLog(const QString& text) {
    AppendLogLine(IETwainLogFileName, text);
}

TIETWainSession TwainInitSession(TwainSharedState& shared) {
    return {.Shared = shared};
}

void DestroyProxyWindow(TIETWainSession& session, bool force) {
    TwainLog("DestroyProxyWindow");
    if (!force) return TwainLog("  DestroyProxyWindow : not destroyed, for future uses");
    delete session.Shared.ProxyWindow.data();
    TwainLog("  DestroyProxyWindow : destroyed");
}

bool IETW_UnloadSourceManager(TIETWainSession& session, bool force) {
    TwainLog("IETW_UnloadSourceManager");
    const bool unloads = force && session.Shared.Module;
    if (unloads) {
        dlclose(std::exchange(session.Shared.Module, nullptr));
        session.Shared.Entry = nullptr;
    }
    if (unloads || session.State == TwainState::ManagerLoaded) {
        session.Module = session.Entry = nullptr;
        session.State = TwainState::ManagerNotLoaded;
        TwainLog(unloads ? "  IETW_UnloadSourceManager : Unload OK"
                         : "  IETW_UnloadSourceManager not Unloaded, for future uses");
    }
    return session.State == TwainState::ManagerNotLoaded;
}

void TwainReleaseShared(TwainSharedState& shared) {
    TIETWainSession session = TwainInitSession(shared);
    if (shared.ProxyWindow) DestroyProxyWindow(session, true);
    if (shared.Module) IETW_UnloadSourceManager(session, true);
}

TIETWainParams::TIETWainParams(bool forManyImages) : forManyImages_(forManyImages) {
    Reset();
}

TIETWainParams::~TIETWainParams() {
    try {
        TwainReleaseShared(Shared);
    } catch (const EInOutError&) {
        // The log could not be written, and a destructor has nobody to tell.
    }
}

void TIETWainParams::Reset() {
    static_cast<TwainSettings&>(*this) = {};
    UseFeeder = AutoFeed = AutoScan = forManyImages_;
}

}  // namespace qm
