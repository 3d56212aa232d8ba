#include "shell/report_list.h"

#include "shell/wide_text.h"

namespace {

LRESULT text_width(HWND list, const std::wstring &text) {
  return SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// As wide as their cells and headings; the last to the list's right edge.
// A heading keeps the room the header leaves beside its text (six pixels a
// side at 96 dpi, two thirds of "MM" in the list's own font): some versions
// of the common controls size a column for its cells' text alone and cut its
// heading short.
void fit_columns(HWND list, const std::vector<std::string> &headings) {
  const LRESULT margin = text_width(list, L"MM") * 2 / 3;
  for (std::size_t column = 0; column < headings.size(); ++column) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(WORD(LVSCW_AUTOSIZE_USEHEADER), 0));
    const LRESULT heading = text_width(list, widen(headings[column])) + margin;
    if (SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0) < heading) {
      SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(WORD(heading), 0));
    }
  }
}

} // namespace

void fit_list_columns(HWND list, const std::vector<std::string> &headings) {
  fit_columns(list, headings);
}

void make_list_columns(HWND list, const std::vector<std::string> &headings) {
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (std::size_t i = 0; i < headings.size(); ++i) {
    std::wstring text = widen(headings[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.pszText = text.data();
    SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  fit_columns(list, headings);
}

namespace {

void set_cell(HWND list, int row, int column, const std::string &text) {
  std::wstring wide = widen(text);
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&cell));
}

void add_row(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  std::wstring empty;
  item.pszText = empty.data();
  SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

} // namespace

void show_list_rows(HWND list, const std::vector<std::string> &headings,
                    const std::vector<std::vector<std::string>> &rows) {
  const int shown = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  const int wanted = int(rows.size());
  for (int row = shown; row > wanted; --row) {
    SendMessageW(list, LVM_DELETEITEM, WPARAM(row - 1), 0);
  }
  for (int row = 0; row < wanted; ++row) {
    if (row >= shown) {
      add_row(list, row);
    }
    const std::vector<std::string> &cells = rows[std::size_t(row)];
    for (std::size_t column = 0; column < cells.size(); ++column) {
      set_cell(list, row, int(column), cells[column]);
    }
  }
  fit_columns(list, headings);
}
