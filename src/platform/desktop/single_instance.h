// One running copy of a program for each user and display. The kernel frees the lock however the process ends.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace qm {

class THandleStream;

class SingleInstance {
public:
    // Takes the lock if it is free; needs no application object. Where no lock can be made, every start is the first.
    SingleInstance(const QString& lockName, const QString& messageName);
    ~SingleInstance();

    bool IsFirst() const { return first_; }

    // For a later start: tells the first instance, without waiting for it.
    void PostStartMessage() const;

    // For the first instance, once the application object exists. Messages that came earlier are not lost.
    void Listen(std::function<void()> onStartMessage);
    void StopListening();

private:
    std::unique_ptr<THandleStream> folder_;
    std::unique_ptr<THandleStream> lock_;
    std::unique_ptr<THandleStream> socket_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray socketName_;
    bool first_ = true;
};

}  // namespace qm
