#include "shell/report_list.h"

#include "shell/wide_text.h"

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

void show_list_rows(HWND list, const std::vector<std::vector<std::string>> &rows) {
  const int shown = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  const int wanted = int(rows.size());
  for (int row = shown; row > wanted; --row)
    SendMessageW(list, LVM_DELETEITEM, WPARAM(row - 1), 0);
  std::size_t columns = 0;
  for (int row = 0; row < wanted; ++row) {
    if (row >= shown)
      add_row(list, row);
    const std::vector<std::string> &cells = rows[std::size_t(row)];
    columns = std::max(columns, cells.size());
    for (std::size_t column = 0; column < cells.size(); ++column)
      set_cell(list, row, int(column), cells[column]);
  }
  for (std::size_t column = 0; column < columns; ++column)
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(WORD(LVSCW_AUTOSIZE_USEHEADER), 0));
}
