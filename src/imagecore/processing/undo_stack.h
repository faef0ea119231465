// One stack of snapshots; the processing component has one for undo and one for redo.
#pragma once

#include <QString>
#include <deque>
#include <memory>

#include "imagecore/image_host.h"

namespace qm {

struct UndoEntry {
    TIEUndoSource Source = ieusNone;
    QString Caption;
    std::shared_ptr<const TIEBitmap> Image;         // for `ieusImage`
    std::shared_ptr<const HostSnapshot> HostState;  // for the other sources
};

// Positions count from the top: 0 is the most recent entry. Copies of an entry share its content, so that an entry
// being restored outlives whatever the event handlers do to the stack.
class UndoStack {
public:
    int Count() const { return static_cast<int>(entries_.size()); }

    // Null when there is no entry at `position`.
    const UndoEntry* At(int position) const { return Holds(position) ? &entries_[IndexOf(position)] : nullptr; }

    // Drops the oldest entries until the new one fits within `limit`.
    void Push(UndoEntry entry, int limit) {
        while (!entries_.empty() && Count() >= limit) entries_.pop_front();
        entries_.push_back(std::move(entry));
    }

    void Remove(int position) {
        if (Holds(position)) entries_.erase(entries_.begin() + IndexOf(position));
    }

    void Clear() { entries_.clear(); }

private:
    bool Holds(int position) const { return position >= 0 && position < Count(); }
    int IndexOf(int position) const { return Count() - 1 - position; }

    std::deque<UndoEntry> entries_;
};

}  // namespace qm
