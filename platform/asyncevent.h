// asyncevent.h -- delivery of finished asynchronous operations on the main thread
#pragma once

class c_AsyncEventSource {
public:
    virtual ~c_AsyncEventSource() = default;
    // Called on the main thread once the operation has finished.
    virtual void p_UpdateAsyncEvents() = 0;
};

// Non-null while a delivery is under way.
extern c_AsyncEventSource* bb_asyncevent__current;

// Delivers every finished operation, in the order they finished.
int bb_asyncevent_UpdateAsyncEvents();

namespace plat {
// Queues a finished operation; safe to call from any thread.
void PostAsyncEvent(c_AsyncEventSource* source);
void ResetAsyncEvents();
}  // namespace plat
