// A view without a widget, which notes what the I/O component does to it and on which thread.
#pragma once

#include <gmock/gmock.h>

#include <mutex>
#include <thread>

#include "document/document.h"
#include "document/document_host.h"

namespace qm {

class RecordingView final : public ImageHost, public DocumentHost {
public:
    ~RecordingView() override { ReleaseSubscribers(); }

    TIEBitmap* GetIEBitmap() override { return &GetDocument().GetImage(); }
    TColor GetBackground() const override {
        ExpectOwnThread();
        return clTeal;
    }
    void SetBackground(TColor) override { ADD_FAILURE() << "the view's background is not the component's to change"; }
    int GetDpiX() const override { return Dpi.width(); }
    int GetDpiY() const override { return Dpi.height(); }
    void SetDPI(int dpiX, int dpiY) override {
        ExpectOwnThread();
        Dpi = {dpiX, dpiY};
    }
    void Update() override {
        ExpectOwnThread();
        ++Updates;
    }
    void RunOnUiThread(std::function<void()> work) override {
        const std::scoped_lock lock(mutex_);
        posted_.push_back(std::move(work));
    }
    Document& GetDocument() override { return document_; }
    void DocumentChanged() override { CallBitmapChangeEvents(); }
    bool ShowsObjects() const override { return IsVectorView; }
    void ReplaceObjects(ObjectStore&& objects) override {
        ExpectOwnThread();
        document_.Objects = std::move(objects);
    }

    // Once the I/O threads have ended.
    void RunPostedWork() {
        for (const auto& work : std::exchange(posted_, {})) work();
    }
    void ExpectOwnThread() const { EXPECT_EQ(std::this_thread::get_id(), thread_); }

    QSize Dpi{96, 96};
    int Updates = 0;
    bool IsVectorView = false;

private:
    Document document_;
    std::thread::id thread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace qm
