#include "imagecore/image_host.h"

namespace qm {

ImageHost::~ImageHost() {
    ReleaseSubscribers();
}

BitmapChangeEntry ImageHost::AddBitmapChangeEvent(TIEBitmapChangeEvent event) {
    const BitmapChangeEntry entry{++entriesIssued_};
    bitmapChangeEvents_.emplace(entry, std::move(event));
    return entry;
}

void ImageHost::RemoveBitmapChangeEvent(BitmapChangeEntry entry) {
    bitmapChangeEvents_.erase(entry);
}

void ImageHost::CallBitmapChangeEvents() {
    const auto subscribers = bitmapChangeEvents_;  // a subscriber may unsubscribe itself or another
    for (const auto& [entry, event] : subscribers) {
        if (event && bitmapChangeEvents_.contains(entry)) event(false);
    }
}

void ImageHost::ReleaseSubscribers() {
    while (!bitmapChangeEvents_.empty()) {
        const auto subscriber = bitmapChangeEvents_.extract(bitmapChangeEvents_.begin());
        if (subscriber.mapped()) subscriber.mapped()(true);
    }
}

}  // namespace qm
