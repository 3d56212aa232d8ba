#pragma once

// The progress bar (msctls_progress32): a range, a position in it, set by the
// program through the common controls' messages.

#include "control_site.h"
#include "window_messages.h"

#include <QProgressBar>

class ProgressBar : public QProgressBar, public WindowMessages {
public:
  explicit ProgressBar(QWidget *parent);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;
};

MadeControl make_progress_bar(const ControlSite &site);
