// "Couleurs des résistances": the resistors to buy for the build in use, side
// by side, each drawn with its colour bands under its name and value, as a
// student sorts them; their window says them to a screen reader, and saves
// them as SVG or PNG.

#include "documents/bought_resistors.h"
#include "resources/resource_ids.h"
#include "shell/build_figure_window.h"
#include "shell/dialog_procedures.h"
#include "shell/nested_dialogs.h"

namespace {

constexpr BuildFigureWindow kBands{
    "Couleurs des résistances",
    IDC_BANDS_NOTE,
    IDC_BANDS_SAVE,
    IDC_BANDS_PLOT,
    0, // a row as wide as the window: nothing to fit again
    ", chacune avec ses anneaux : lis-les depuis le bout opposé à l'anneau de tolérance, "
    "écarté des autres.",
    L"Enregistrer les couleurs des résistances",
    L"couleurs.svg",
    [](const DesignParts &parts) { return bought_resistors_figure(bought_resistors(parts)); },
    [](const DesignParts &parts) { return bought_resistors_figure(bought_resistors(parts)); },
    GuideSection::parts,
    [](const DesignParts &parts) {
      return "Les résistances à acheter : " + spoken_resistors(bought_resistors(parts));
    },
};

LRESULT CALLBACK bands_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return build_figure_paint(kBands, window, message, wparam, lparam);
}

} // namespace

void register_bands_plot_class(HINSTANCE instance) {
  register_window_class(instance, BANDS_PLOT_CLASS, bands_window_proc);
}

INT_PTR bands_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return build_figure_dialog(kBands, dialog, message, wparam, lparam);
}
