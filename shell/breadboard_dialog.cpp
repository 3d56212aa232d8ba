// "Plan de câblage": the circuit placed on a breadboard with the parts of the
// build in the chosen series, drawn to scale and fitted to the window; saved
// as SVG or PNG at its full size.

#include "documents/breadboard_figure.h"
#include "resources/resource_ids.h"
#include "shell/build_figure_window.h"
#include "shell/dialog_procedures.h"
#include "shell/nested_dialogs.h"

namespace {

constexpr BuildFigureWindow kBreadboard{
    "Plan de câblage",
    IDC_BREADBOARD_NOTE,
    IDC_BREADBOARD_SAVE,
    IDC_BREADBOARD_PLOT,
    IDC_BREADBOARD_FIT,
    ", chaque patte dans son trou, à l'échelle. Débranche l'alim avant de câbler, et vérifie "
    "deux fois le sens des diodes !",
    L"Enregistrer le plan de câblage",
    L"cablage.svg",
    [](const DesignParts &parts) { return breadboard_figure(parts); },
    [](const DesignParts &parts) { return breadboard_figure(parts); },
    GuideSection::breadboard,
};

LRESULT CALLBACK breadboard_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return build_figure_paint(kBreadboard, window, message, wparam, lparam);
}

} // namespace

void register_breadboard_plot_class(HINSTANCE instance) {
  register_window_class(instance, BREADBOARD_PLOT_CLASS, breadboard_window_proc);
}

INT_PTR breadboard_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return build_figure_dialog(kBreadboard, dialog, message, wparam, lparam);
}
