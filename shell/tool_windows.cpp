#include "shell/tool_windows.h"

#include "resources/resource_ids.h"
#include "resources/template_fields.h"
#include "shell/dialog_procedures.h"
#include "shell/kept_settings.h"
#include "shell/window_dpi.h"
#include "shell/window_placement.h"

#include <algorithm>
#include <map>
#include <optional>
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
    {ToolWindow::bands, IDD_BANDS, bands_dialog_proc, register_bands_plot_class, "bands"},
};

// Saved places are kept within what a screen of any size can hold.
constexpr int kFarthest = 1 << 20;

const ToolWindowRow &row_of(ToolWindow which) {
  for (const ToolWindowRow &row : kToolWindows) {
    if (row.which == which) {
      return row;
    }
  }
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
  if (!GetMonitorInfoW(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return window; // no screen known: the window stays as it is
  }
  return monitor.rcWork;
}

SIZE size_of(const RECT &rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }

// The main dialog's buttons, which a tool window keeps clear of as it keeps
// clear of the sheet's fields.
constexpr int kMainButtons[] = {IDC_GENERATE, IDC_VERIFY, IDC_LEVEL2, IDC_HEROES, IDC_QUIT};

std::vector<RECT> fields_and_buttons(HWND owner) {
  std::vector<RECT> rects;
  const auto add = [&](int control) {
    RECT rect;
    if (const HWND window = GetDlgItem(owner, control); window && GetWindowRect(window, &rect)) {
      rects.push_back(rect);
    }
  };
  for (const auto &[control, text] : template_field_texts(IDD_MAIN)) {
    add(control);
  }
  for (const int button : kMainButtons) {
    add(button);
  }
  return rects;
}

std::optional<RECT> kept_place(const ToolWindowRow &row, const RECT &window) {
  const std::optional<int> x = kept_number(row.section, "x", -kFarthest, kFarthest);
  const std::optional<int> y = kept_number(row.section, "y", -kFarthest, kFarthest);
  if (!x || !y) {
    return std::nullopt;
  }
  // A place kept before the windows' sizes were: the size they open at.
  const int width =
      kept_number(row.section, "width", 1, kFarthest).value_or(window.right - window.left);
  const int height =
      kept_number(row.section, "height", 1, kFarthest).value_or(window.bottom - window.top);
  return RECT{*x, *y, *x + width, *y + height};
}

// Where the window opens, and its size there, by the one rule of
// place_tool_window; `smallest` is the least size it allows.
RECT opening_place(const ToolWindowRow &row, HWND dialog, HWND owner, SIZE smallest) {
  RECT window, main;
  GetWindowRect(dialog, &window);
  GetWindowRect(owner, &main);
  std::vector<RECT> taken;
  for (const auto &[which, other] : open_windows()) {
    if (RECT rect; other != dialog && GetWindowRect(other, &rect)) {
      taken.push_back(rect);
    }
  }
  const std::vector<RECT> keep_clear = fields_and_buttons(owner);
  return place_tool_window(ToolWindowScreen{
      work_area_for(main),
      main,
      keep_clear,
      taken,
      size_of(window),
      smallest,
      kept_place(row, window),
  });
}

// The least size the window's procedure lets it have (WM_GETMINMAXINFO),
// else its size as made.
SIZE least_size(HWND dialog, SIZE made) {
  MINMAXINFO limits{};
  limits.ptMinTrackSize = POINT{made.cx, made.cy};
  SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  return SIZE{std::min(made.cx, limits.ptMinTrackSize.x),
              std::min(made.cy, limits.ptMinTrackSize.y)};
}

// Moves and sizes the window to its opening place, which it gives.
RECT move_to_opening_place(const ToolWindowRow &row, HWND dialog, HWND owner, SIZE smallest) {
  const RECT place = opening_place(row, dialog, owner, smallest);
  SetWindowPos(dialog, HWND_TOP, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  return place;
}

} // namespace

void open_tool_window(HINSTANCE instance, HWND owner, ToolWindow which) {
  if (const auto open = open_windows().find(which); open != open_windows().end()) {
    SetForegroundWindow(open->second);
    return;
  }
  const ToolWindowRow &row = row_of(which);
  if (row.register_classes) {
    row.register_classes(instance);
  }
  const HWND dialog =
      CreateDialogParamW(instance, MAKEINTRESOURCEW(row.dialog_template), owner, row.procedure, 0);
  if (!dialog) {
    return;
  }
  open_windows()[which] = dialog;
  RECT made;
  GetWindowRect(dialog, &made);
  const SIZE smallest = least_size(dialog, size_of(made));
  const SIZE placed = size_of(move_to_opening_place(row, dialog, owner, smallest));
  ShowWindow(dialog, SW_SHOW);
  // A window system that frames a window only as it shows it has made it
  // larger than it was placed for, by its frame: placed again at its real
  // size.
  RECT shown;
  GetWindowRect(dialog, &shown);
  const SIZE frame{size_of(shown).cx - placed.cx, size_of(shown).cy - placed.cy};
  if (frame.cx > 0 || frame.cy > 0) {
    move_to_opening_place(row, dialog, owner, SIZE{smallest.cx + frame.cx, smallest.cy + frame.cy});
  }
}

void tool_window_destroyed(HWND dialog) {
  forget_dpi(dialog);
  for (auto it = open_windows().begin(); it != open_windows().end(); ++it) {
    if (it->second != dialog) {
      continue;
    }
    RECT window;
    if (GetWindowRect(dialog, &window)) {
      const char *section = row_of(it->first).section;
      keep_setting(section, "x", std::to_string(window.left));
      keep_setting(section, "y", std::to_string(window.top));
      keep_setting(section, "width", std::to_string(window.right - window.left));
      keep_setting(section, "height", std::to_string(window.bottom - window.top));
    }
    open_windows().erase(it);
    return;
  }
}

const char *tool_window_section(ToolWindow which) { return row_of(which).section; }

void tool_window_dpi_changed(HWND dialog, AnchoredLayout *layout, WPARAM wparam, LPARAM lparam) {
  if (layout) {
    layout->rescale(LOWORD(wparam));
  }
  follow_dpi(dialog, wparam, lparam);
  // The suggested rectangle may be the size the window has: no WM_SIZE then.
  RECT client;
  if (layout && GetClientRect(dialog, &client)) {
    layout->apply(dialog, client.right, client.bottom);
  }
}

INT_PTR tool_window_frame(HWND dialog, const AnchoredLayout *layout, UINT message, LPARAM lparam) {
  switch (message) {
  case WM_SIZE:
    if (layout) {
      layout->apply(dialog, LOWORD(WPARAM(lparam)), HIWORD(WPARAM(lparam)));
    }
    return TRUE;
  case WM_GETMINMAXINFO:
    if (layout) {
      layout->limit(*reinterpret_cast<MINMAXINFO *>(lparam));
    }
    return TRUE;
  case WM_CLOSE:
    DestroyWindow(dialog);
    return TRUE;
  }
  return FALSE;
}
