/*
 * Ranks cameras by the number of the look at which they were last seen coming on. Every look drops
 * cameras that no longer exist, then compares each one's state with the state noted before.
 */
#include "platform/render/VirtualCameraTracker.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/render/VirtualCamera.h"

namespace engine {

namespace {

bool isLive(const VirtualCamera& camera) {
    return !camera.object().destroyed() && camera.isActiveAndEnabled();
}

}  // namespace

void VirtualCameraTracker::add(const std::shared_ptr<VirtualCamera>& camera) {
    entries_.push_back({camera});
}

void VirtualCameraTracker::refresh() {
    std::erase_if(entries_, [](const Entry& e) { return e.camera.expired(); });
    ++looks_;
    for (Entry& entry : entries_) {
        const bool live = isLive(*entry.camera.lock());
        // Only the change from off to on takes a new number. With A on at look 3 and B at look 5,
        // B leads; once B goes off, A leads again with its 3.
        if (live && !entry.live) {
            entry.switchedOnAt = looks_;
        }
        entry.live = live;
    }
}

VirtualCamera* VirtualCameraTracker::active() {
    refresh();
    const Entry* best = nullptr;
    for (const Entry& entry : entries_) {
        // >= lets the later of two cameras noticed at the same look win.
        if (entry.live && (!best || entry.switchedOnAt >= best->switchedOnAt)) {
            best = &entry;
        }
    }
    return best ? best->camera.lock().get() : nullptr;
}

}  // namespace engine
