// Threads. One worker thread at a time runs long jobs (statement printing); it owns no window.
// A window or a message box asked for on the worker runs on the interface thread while the
// worker waits for the result.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>

namespace plat {

using ThreadHandle = int;  // 0: none

// Starts fn(arg) on a new thread with the given stack size. The thread is never joined: releasing
// the handle does not stop it, and the program may end while it runs.
ThreadHandle StartThread(void (*fn)(void* arg), void* arg, std::size_t stackBytes = 1024 * 1024);
void ReleaseThread(ThreadHandle thread);
bool ThreadFinished(ThreadHandle thread);

// True on the interface thread (the thread that made the first window call).
bool IsUiThread();
// Runs fn on the interface thread and returns when it has run (at once when called there).
void RunOnUiThread(const std::function<void()>& fn);
// Hands fn to the interface thread and returns at once; it runs in the interface thread's next
// loop step, after what this thread handed over before (at once when called there).
void PostToUiThread(std::function<void()> fn);

}  // namespace plat
