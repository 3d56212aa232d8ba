// The list view answers the common controls' messages as the system's does:
// columns and rows made, cells written and read back (the Ω among them), a
// buffer too small cuts the text, a row beyond the list refuses; and a list
// whose cells are rewritten stays where the user scrolled it, with its row
// chosen. A screen reader finds a table with its headings and cells. The
// fixture is the parts dialog's real template and its parts list.

#include "tests/platform/dialog_fixture.h"

#include "platform/win32_ui.h"

#include <string>
#include <vector>

namespace {

LRESULT insert_column(HWND list, int at, const wchar_t *heading) {
  std::wstring text = heading;
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = text.data();
  return SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(at), reinterpret_cast<LPARAM>(&column));
}

LRESULT insert_row(HWND list, int at, const wchar_t *first_cell) {
  std::wstring text = first_cell;
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = at;
  item.pszText = text.data();
  return SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

LRESULT set_cell(HWND list, int row, int column, const wchar_t *text) {
  std::wstring copy = text;
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = copy.data();
  return SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&cell));
}

// The cell's text and the length the list answers, through a buffer of `room` characters.
std::pair<LRESULT, std::wstring> cell_text(HWND list, int row, int column, int room = 64) {
  std::vector<wchar_t> buffer(std::size_t(room) + 1, L'#');
  LVITEMW cell{};
  cell.iSubItem = column;
  cell.pszText = buffer.data();
  cell.cchTextMax = room;
  const LRESULT length =
      SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&cell));
  return {length, std::wstring(buffer.data())};
}

using ListView = DialogTest;

TEST_F(ListView, AnswersTheCommonControlsMessagesForColumnsRowsAndCells) {
  with_dialog(IDD_PARTS, [](HWND dialog) {
    const HWND list = GetDlgItem(dialog, IDC_PARTS_TABLE);
    ASSERT_NE(list, nullptr);
    // Columns go where they are asked, or at the end.
    EXPECT_EQ(insert_column(list, 0, L"Pi\u00e8ce"), 0);
    EXPECT_EQ(insert_column(list, 5, L"Choisie"), 1);
    EXPECT_EQ(insert_column(list, 1, L"Exacte"), 1);
    // Rows likewise, each with its first cell.
    EXPECT_EQ(insert_row(list, 0, L"R2"), 0);
    EXPECT_EQ(insert_row(list, 9, L"R9"), 1);
    EXPECT_EQ(insert_row(list, 1, L"R7"), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);

    struct Cell {
      int row, column;
      const wchar_t *text;
    };
    const Cell cells[] = {{0, 1, L"1,606 k\u03a9"},
                          {0, 2, L"1,6 k\u03a9 (\u22120,4 %)"},
                          {1, 2, L"9,1 k\u03a9"},
                          {2, 2, L"3,9 k\u03a9"},
                          {2, 0, L"R9 bis"}};
    for (const Cell &cell : cells) {
      EXPECT_TRUE(set_cell(list, cell.row, cell.column, cell.text));
    }
    EXPECT_FALSE(set_cell(list, 3, 0, L"no such row"));
    EXPECT_FALSE(set_cell(list, 0, 3, L"no such column"));

    const std::vector<std::vector<std::wstring>> expected = {
        {L"R2", L"1,606 k\u03a9", L"1,6 k\u03a9 (\u22120,4 %)"},
        {L"R7", L"", L"9,1 k\u03a9"},
        {L"R9 bis", L"", L"3,9 k\u03a9"}};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const auto [length, text] = cell_text(list, row, column);
        EXPECT_EQ(text, expected[row][column]) << row << "," << column;
        EXPECT_EQ(length, LRESULT(text.size()));
      }
    }
    // A buffer too small gets the start of the text, ended by a zero.
    EXPECT_EQ(cell_text(list, 0, 1, 4), (std::pair<LRESULT, std::wstring>{3, L"1,6"}));

    // Widths: in pixels, or fitted to the cells and the heading.
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(80, 0)));
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 80);
    EXPECT_TRUE(
        SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(WORD(LVSCW_AUTOSIZE_USEHEADER), 0)));
    const LRESULT fitted = SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0);
    EXPECT_GT(fitted, 0);
    EXPECT_LT(fitted, 80);
    EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 7, MAKELPARAM(80, 0)));
    // A text's width in the list's font.
    const auto width = [list](const wchar_t *text) {
      return SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text));
    };
    EXPECT_EQ(width(L""), 0);
    EXPECT_GT(width(L"MM"), width(L"M"));
    EXPECT_GT(width(L"M"), 0);

    EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 1, 0));
    EXPECT_EQ(cell_text(list, 1, 0).second, L"R9 bis");
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 2, 0));
    EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
    // What its class leaves alone goes to the default handling.
    EXPECT_EQ(SendMessageW(list, WM_USER + 77, 1, 1), 0);
    EXPECT_EQ(SendMessageW(list, WM_GETTEXTLENGTH, 0, 0), 0);
  });
}

TEST_F(ListView, RewrittenCellsLeaveTheListScrolledWhereItWasWithItsRowChosen) {
  with_dialog(IDD_PARTS, [](HWND dialog) {
    const HWND list = GetDlgItem(dialog, IDC_PARTS_TABLE);
    insert_column(list, 0, L"Ligne");
    insert_column(list, 1, L"Valeur");
    for (int row = 0; row < 40; ++row) {
      insert_row(list, row, std::to_wstring(row).c_str());
    }
    LVITEMW chosen{};
    chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
    EXPECT_TRUE(SendMessageW(list, LVM_SETITEMSTATE, 30, reinterpret_cast<LPARAM>(&chosen)));
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 39, FALSE));
    pt::process_events();
    const LRESULT top = SendMessageW(list, LVM_GETTOPINDEX, 0, 0);
    ASSERT_GT(top, 0) << "forty rows scroll in the parts list";

    for (int row = 0; row < 40; ++row) {
      set_cell(list, row, 1, (L"\u03a9 " + std::to_wstring(row * 2)).c_str());
    }
    pt::process_events();
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), top);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 30);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, 30, LVNI_SELECTED), -1);
    EXPECT_EQ(cell_text(list, 39, 1).second, L"\u03a9 78");
  });
}

TEST_F(ListView, IsExposedAsATableWithItsHeadingsAndCells) {
  with_dialog(IDD_PARTS, [](HWND dialog) {
    const HWND list = GetDlgItem(dialog, IDC_PARTS_TABLE);
    insert_column(list, 0, L"Pi\u00e8ce");
    insert_column(list, 1, L"Choisie");
    insert_row(list, 0, L"R2");
    set_cell(list, 0, 1, L"1,6 k\u03a9");
    EXPECT_EQ(pt::accessible_table(dialog, IDC_PARTS_TABLE),
              (std::vector<std::string>{"Pièce | Choisie", "R2 | 1,6 kΩ"}));
    EXPECT_EQ(pt::accessible_table(dialog, IDC_TOLERANCE_R), std::vector<std::string>{});
  });
}

} // namespace
