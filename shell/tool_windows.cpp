#include "shell/tool_windows.h"

#include "resources/resource_ids.h"
#include "shell/dialog_procedures.h"
#include "shell/kept_settings.h"
#include "shell/window_placement.h"

#include <map>
#include <vector>

namespace {

struct ToolWindowRow {
  ToolWindow which;
  WORD dialog_template;
  DLGPROC procedure;
  void (*register_classes)(HINSTANCE instance); // the template's own window classes
  const char *section;
};

constexpr ToolWindowRow kToolWindows[] = {
    {ToolWindow::parts, IDD_PARTS, parts_dialog_proc, register_parts_classes, "parts"},
    {ToolWindow::envelope, IDD_ENVELOPE, envelope_dialog_proc, register_envelope_plot_class,
     "envelope"},
    {ToolWindow::schematic, IDD_SCHEMATIC, schematic_dialog_proc, register_schematic_plot_class,
     "schematic"},
    {ToolWindow::breadboard, IDD_BREADBOARD, breadboard_dialog_proc, register_breadboard_plot_class,
     "breadboard"},
    {ToolWindow::measure, IDD_MEASURE, measure_dialog_proc, nullptr, "measure"},
};

// Saved places are kept within what a screen of any size can hold.
constexpr int kFarthest = 1 << 20;

const ToolWindowRow &row_of(ToolWindow which) {
  for (const ToolWindowRow &row : kToolWindows)
    if (row.which == which)
      return row;
  return kToolWindows[0];
}

// The open tool windows, by kind.
std::map<ToolWindow, HWND> &open_windows() {
  static std::map<ToolWindow, HWND> open;
  return open;
}

RECT work_area_for(const RECT &window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor))
    return window; // no screen known: the window stays as it is
  return monitor.rcWork;
}

// Where the window opens: its kept place moved on screen, or beside the owner
// clear of the other tool windows.
POINT opening_place(const ToolWindowRow &row, HWND dialog, HWND owner) {
  RECT window, beside;
  GetWindowRect(dialog, &window);
  GetWindowRect(owner, &beside);
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  const std::optional<int> x = kept_number(row.section, "x", -kFarthest, kFarthest);
  const std::optional<int> y = kept_number(row.section, "y", -kFarthest, kFarthest);
  if (x && y) {
    const RECT kept{*x, *y, *x + width, *y + height};
    return moved_into(kept, work_area_for(kept));
  }
  std::vector<RECT> taken;
  for (const auto &[which, other] : open_windows())
    if (other != dialog && GetWindowRect(other, &window))
      taken.push_back(window);
  return place_beside(beside, width, height, work_area_for(beside), taken);
}

} // namespace

void open_tool_window(HINSTANCE instance, HWND owner, ToolWindow which) {
  if (const auto open = open_windows().find(which); open != open_windows().end()) {
    SetForegroundWindow(open->second);
    return;
  }
  const ToolWindowRow &row = row_of(which);
  if (row.register_classes)
    row.register_classes(instance);
  const HWND dialog =
      CreateDialogParamW(instance, MAKEINTRESOURCEW(row.dialog_template), owner, row.procedure, 0);
  if (!dialog)
    return;
  open_windows()[which] = dialog;
  const POINT place = opening_place(row, dialog, owner);
  SetWindowPos(dialog, HWND_TOP, place.x, place.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(dialog, SW_SHOW);
  // A window system that frames a window only as it shows it has made it
  // larger than it was placed for: placed again at its real size.
  RECT shown;
  const POINT again = opening_place(row, dialog, owner);
  if (GetWindowRect(dialog, &shown) && (again.x != shown.left || again.y != shown.top))
    SetWindowPos(dialog, HWND_TOP, again.x, again.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void tool_window_destroyed(HWND dialog) {
  for (auto it = open_windows().begin(); it != open_windows().end(); ++it) {
    if (it->second != dialog)
      continue;
    RECT window;
    if (GetWindowRect(dialog, &window)) {
      const char *section = row_of(it->first).section;
      keep_setting(section, "x", std::to_string(window.left));
      keep_setting(section, "y", std::to_string(window.top));
    }
    open_windows().erase(it);
    return;
  }
}

const char *tool_window_section(ToolWindow which) { return row_of(which).section; }

INT_PTR tool_window_frame(HWND dialog, const AnchoredLayout *layout, UINT message, LPARAM lparam) {
  switch (message) {
  case WM_SIZE:
    if (layout)
      layout->apply(dialog, LOWORD(WPARAM(lparam)), HIWORD(WPARAM(lparam)));
    return TRUE;
  case WM_GETMINMAXINFO:
    if (layout)
      layout->limit(*reinterpret_cast<MINMAXINFO *>(lparam));
    return TRUE;
  case WM_CLOSE:
    DestroyWindow(dialog);
    return TRUE;
  }
  return FALSE;
}
