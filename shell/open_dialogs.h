#pragma once

// What each open dialog of one kind keeps while it is open, by its window:
// made when the dialog opens, found while it lives, gone when it closes. The
// tool dialogs (parts, envelope, schematic) keep their views this one way.

#include "platform/win32.h"

#include <map>

template <typename State> class OpenDialogs {
public:
  State &open(HWND dialog) { return states_[dialog] = State{}; }
  // Nothing for a window that is not open (a message after the close).
  State *find(HWND dialog) {
    const auto found = states_.find(dialog);
    return found == states_.end() ? nullptr : &found->second;
  }
  void close(HWND dialog) { states_.erase(dialog); }

private:
  std::map<HWND, State> states_;
};
