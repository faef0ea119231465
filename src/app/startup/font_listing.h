// Has the installed fonts listed on another thread while the program starts. Qt lists them when the first text is
// measured, which takes about as long as all the rest that comes before the editor shows.
#pragma once

#include <atomic>
#include <latch>
#include <thread>

namespace qm {

class FontListing {
public:
    // Starts reading the font configuration, which needs no application object yet.
    FontListing();
    FontListing(const FontListing&) = delete;
    FontListing& operator=(const FontListing&) = delete;
    // Waits for the thread, which gives up the list when the application object never came.
    ~FontListing();

    // Once the application object exists, Qt's own list can be made from that configuration.
    void ApplicationExists();
    // Before the application object goes.
    void Finish();

private:
    void List();

    std::latch applicationExists_{1};
    std::atomic<bool> gaveUp_ = false;
    std::jthread thread_;
};

}  // namespace qm
