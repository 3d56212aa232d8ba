/*
 * Carries the progress bar's common-control messages onto QProgressBar: the range, a clamped
 * position and its reading. Each setter returns the old value, and other messages go to the
 * default handling.
 */
#include "progress_bar.h"

#include <algorithm>

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent) {
  // The system's bar starts at 0 in 0..100 and draws no figure over itself.
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

LRESULT ProgressBar::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case PBM_SETRANGE32: {
    // The old range is packed as the system packs it, minimum in the low word and maximum in the
    // high word: 0..100 gives 100 << 16, which is 6553600.
    const LRESULT previous = LRESULT(MAKEWPARAM(WORD(minimum()), WORD(maximum())));
    setRange(int(wparam), int(lparam));
    return previous;
  }
  case PBM_SETPOS: {
    const LRESULT previous = value();
    setValue(std::clamp(int(wparam), minimum(), maximum()));
    return previous;
  }
  case PBM_GETPOS:
    return value();
  }
  return default_window_message(this, message, wparam, lparam);
}

MadeControl make_progress_bar(const ControlSite &site) {
  auto *bar = new ProgressBar(site.dialog);
  bar->setGeometry(site.rect);
  bar->setFocusPolicy(Qt::NoFocus);
  return {bar, bar};
}
