#include "formats/hdphoto/jxr_library.h"

namespace qm::jxr {
namespace {

// No exception may pass through the library.
ERR WithStream(WMPStream* adapter, const auto& operation) noexcept {
    try {
        operation(*static_cast<TStream*>(adapter->state.pvObj));
        return WMP_errSuccess;
    } catch (const std::exception&) {
        return WMP_errFileIO;
    }
}

// The decoder asks for whole blocks, also where the file ends inside one.
ERR Read(WMPStream* adapter, void* buffer, std::size_t size) {
    return WithStream(adapter, [&](TStream& stream) {
        const ByteSpan bytes(static_cast<std::uint8_t*>(buffer), size);
        std::ranges::fill(bytes.subspan(stream.Read(bytes)), 0);
    });
}

ERR Write(WMPStream* adapter, const void* data, std::size_t size) {
    return WithStream(adapter, [&](TStream& stream) {
        stream.WriteBuffer({static_cast<const std::uint8_t*>(data), size});
    });
}

ERR SetPosition(WMPStream* adapter, std::size_t position) {
    return WithStream(adapter, [&](TStream& stream) { stream.SetPosition(position); });
}

ERR GetPosition(WMPStream* adapter, std::size_t* position) {
    return WithStream(adapter, [&](TStream& stream) { *position = stream.GetPosition(); });
}

Bool IsAtEnd(WMPStream* adapter) {
    bool atEnd = true;
    WithStream(adapter, [&](TStream& stream) { atEnd = stream.GetPosition() >= stream.GetSize(); });
    return atEnd;
}

ERR Close(WMPStream**) {
    return WMP_errSuccess;
}

}  // namespace

WMPStream AdaptStream(TStream& stream) {
    return {.state = {.pvObj = &stream},
            .Close = Close,
            .EOS = IsAtEnd,
            .Read = Read,
            .Write = Write,
            .SetPos = SetPosition,
            .GetPos = GetPosition};
}

}  // namespace qm::jxr
