#pragma once

// A hook of the given kind (WH_CBT, WH_MSGFILTER…) on the thread that makes
// it, for as long as it lives; made as a global, it covers the program's
// thread from before main().

#include "platform/win32.h"

template <int kind, HOOKPROC procedure> class ThreadHook {
public:
  ThreadHook() : hook_(SetWindowsHookExW(kind, procedure, nullptr, GetCurrentThreadId())) {}
  ~ThreadHook() {
    if (hook_ != nullptr) {
      UnhookWindowsHookEx(hook_);
    }
  }
  ThreadHook(const ThreadHook &) = delete;
  ThreadHook &operator=(const ThreadHook &) = delete;

private:
  HHOOK hook_;
};
