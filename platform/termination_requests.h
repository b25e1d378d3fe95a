#pragma once

#include <system_error>

namespace platform {

// The requests from outside to end the program that can be caught: SIGTERM, SIGHUP and SIGINT on
// POSIX systems; the console's close, logoff and shutdown events on Windows (a GUI program hears
// of the session's end through its window messages instead). A request is only noted: the handler
// sets a flag and wakes the event loop, and the program ends in its own time, between two files of
// a run, never in the middle of one.

// Installs the handlers (once; later calls do nothing). Returns the system's error, if any.
std::error_code catchTerminationRequests();

// True once a request has arrived since the handlers were installed. Safe from any thread.
bool terminationRequested() noexcept;

// A descriptor that becomes readable when a request arrives, for an event loop to watch (a
// QSocketNotifier); read it empty once woken. -1 where the system has none (Windows), or before
// catchTerminationRequests().
int terminationRequestDescriptor() noexcept;

// Reads terminationRequestDescriptor() empty, so that a level-triggered watcher is not woken again
// for the same request. terminationRequested() stays true.
void drainTerminationRequestDescriptor() noexcept;

}  // namespace platform
