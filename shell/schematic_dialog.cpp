// "Schéma du montage": the circuit's schematic with the parts of the build in
// the chosen series, drawn with the print's letters and fitted to the window,
// sized and zoomed by the student; saved as SVG or PNG at its full size.

#include "documents/schematic_figure.h"
#include "resources/resource_ids.h"
#include "shell/build_figure_window.h"
#include "shell/dialog_procedures.h"
#include "shell/nested_dialogs.h"

namespace {

constexpr BuildFigureWindow kSchematic{
    "Schéma du montage",
    IDC_SCHEMATIC_NOTE,
    IDC_SCHEMATIC_SAVE,
    IDC_SCHEMATIC_PLOT,
    IDC_SCHEMATIC_FIT,
    ". Chaque potard est dessiné avec la résistance à souder en parallèle, et ce que les deux "
    "donnent ensemble. À toi de souder !",
    L"Enregistrer le schéma",
    L"schema.svg",
    [](const DesignParts &parts) { return schematic_figure(parts); },
    // The print's letters on the screen too: at the window's first size on a
    // 96-dpi screen the smallest label stands 9 pixels high.
    [](const DesignParts &parts) { return schematic_figure(parts, kPrintLettering); },
    GuideSection::schematic,
};

LRESULT CALLBACK schematic_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return build_figure_paint(kSchematic, window, message, wparam, lparam);
}

} // namespace

void register_schematic_plot_class(HINSTANCE instance) {
  register_window_class(instance, SCHEMATIC_PLOT_CLASS, schematic_window_proc);
}

INT_PTR schematic_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return build_figure_dialog(kSchematic, dialog, message, wparam, lparam);
}
