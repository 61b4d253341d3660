// asyncevent.cpp -- the queue of finished asynchronous operations
#include "platform/asyncevent.h"

#include <deque>
#include <mutex>

// Set only while one event is being delivered; UpdateAsyncEvents returns at once while it is
// non-null, so a callback that calls it again starts no nested delivery.
c_AsyncEventSource* bb_asyncevent__current = nullptr;

namespace {
std::mutex g_lock;
std::deque<c_AsyncEventSource*> g_done;
}  // namespace

namespace plat {
void PostAsyncEvent(c_AsyncEventSource* source) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_done.push_back(source);
}

void ResetAsyncEvents() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_done.clear();
    bb_asyncevent__current = nullptr;
}
}  // namespace plat

int bb_asyncevent_UpdateAsyncEvents() {
    if (bb_asyncevent__current) return 0;
    for (;;) {
        c_AsyncEventSource* next = nullptr;
        {
            // The lock is held only to take one entry; the callback runs unlocked, so it may post
            // more events, and this same loop delivers them.
            std::lock_guard<std::mutex> hold(g_lock);
            if (g_done.empty()) break;
            next = g_done.front();
            g_done.pop_front();
        }
        bb_asyncevent__current = next;
        next->p_UpdateAsyncEvents();
        bb_asyncevent__current = nullptr;
    }
    return 0;
}
