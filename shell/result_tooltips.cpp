#include "shell/result_tooltips.h"

#include "engine/engineering_text.h"
#include "engine/extended.h"
#include "engine/parse_value.h"
#include "resources/resource_ids.h"
#include "shell/design_session.h"
#include "shell/wide_text.h"

#include <cmath>
#include <optional>

namespace {

constexpr int kTipWidth = 420; // pixels; a width makes the line breaks count
constexpr const char *kMenuHint = "Clic droit : pièces normalisées, courbe de l'enveloppe";
constexpr Series kShownSeries[] = {Series::e12, Series::e24, Series::e96};

struct ResultField {
  int control;
  const char *label;
  double PotRatings::*rating; // for a potentiometer's maximum
  const char *note;           // what the value is, when it is no part to buy
};

constexpr ResultField kResultFields[] = {
    {IDC_R1_MAX, "R1 Max", &PotRatings::r1, nullptr},
    {IDC_R2, "R2", nullptr, nullptr},
    {IDC_R4_MIN, "R4 Min", nullptr, "une position du potard R3+R4"},
    {IDC_R4_MAX, "R4 Max", nullptr, "une position du potard R3+R4"},
    {IDC_R6_MAX, "R6 Max", &PotRatings::r6, nullptr},
    {IDC_R7, "R7", nullptr, nullptr},
    {IDC_R8_MAX, "R8 Max", &PotRatings::r8, nullptr},
    {IDC_R9, "R9", nullptr, nullptr},
};

const ResultField *field_of(int control) {
  for (const ResultField &field : kResultFields)
    if (field.control == control)
      return &field;
  return nullptr;
}

// "E24 : 1,6 kΩ (−0,4 %)" for each shown series; nothing if a series refuses.
std::optional<std::string> standard_lines(double value) {
  std::string lines;
  for (Series series : kShownSeries) {
    const auto lookup = look_up_standard(value, series);
    const StandardLookup *found = std::get_if<StandardLookup>(&lookup);
    if (!found)
      return std::nullopt;
    lines += "\n" + std::string(series_row(series).name) + " : " +
             format_ohms(found->nearest.ohms) + " (" +
             format_percent(found->nearest.deviation_percent) + ")";
  }
  return lines;
}

std::string pot_tip(const ResultField &field, double maximum, PotRatings ratings) {
  const double pot = ratings.*field.rating;
  const std::string head = std::string(field.label) + " = " + format_ohms(maximum);
  if (!(pot > maximum))
    return head + "\nLe potard de " + format_ohms(pot) +
           " est trop petit : prends-en un plus gros au « Niveau 2 ! »\n" + kMenuHint;
  const double parallel = static_cast<double>(Extended(maximum) * pot / (Extended(pot) - maximum));
  const std::optional<std::string> lines = standard_lines(parallel);
  if (!lines)
    return {};
  return head + "\nAvec le potard de " + format_ohms(pot) +
         " (Niveau 2 !) : " + format_ohms(parallel) + " en parallèle" + *lines + "\n" + kMenuHint;
}

// The text the last TTN_GETDISPINFOW gave out; the tooltip reads it at once.
std::wstring g_shown;

} // namespace

std::string result_tooltip(int control, const char *field_text, PotRatings ratings) {
  const ResultField *field = field_of(control);
  if (!field || !field_text || !*field_text)
    return {};
  const double value = static_cast<double>(parse_value(field_text));
  if (!std::isfinite(value) || !(value > 0))
    return {};
  if (field->rating)
    return pot_tip(*field, value, ratings);
  const std::optional<std::string> lines = standard_lines(value);
  if (!lines)
    return {};
  std::string tip = std::string(field->label) + " = " + format_ohms(value);
  if (field->note)
    tip += " (" + std::string(field->note) + ")";
  return tip + *lines + "\n" + kMenuHint;
}

void add_result_tooltips(HWND dialog, HINSTANCE instance) {
  const INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  const HWND tooltip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, instance, nullptr);
  if (!tooltip)
    return;
  SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
  for (const ResultField &field : kResultFields) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, field.control));
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

bool answer_result_tooltip(HWND dialog, LPARAM notification) {
  auto *asked = reinterpret_cast<NMTTDISPINFOW *>(notification);
  if (!asked || asked->hdr.code != TTN_GETDISPINFOW)
    return false;
  for (const ResultField &field : kResultFields) {
    if (reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, field.control)) != asked->hdr.idFrom)
      continue;
    char text[100];
    GetDlgItemTextA(dialog, field.control, text, sizeof text);
    g_shown = widen(result_tooltip(field.control, text, design_ratings()));
    asked->lpszText = g_shown.data();
    return true;
  }
  return false;
}
