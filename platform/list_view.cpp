#include "list_view.h"

#include "resfile/window_styles.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kCellPadding = 12; // room beside a cell's text, as the system leaves
constexpr int kRowPadding = 4;   // above and below a row's text

QString text_of(LPCWSTR text) { return text ? QString::fromWCharArray(text) : QString(); }

Qt::Alignment cell_alignment(int format) {
  return Qt::AlignVCenter | ((format & LVCFMT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
}

bool is_dialog_key(const QKeyEvent *event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Escape;
}

} // namespace

ListView::ListView(QWidget *parent) : QTableWidget(parent) {
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setMinimumSectionSize(0);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Tab moves to the next control; the arrows move within the list.
  setTabKeyNavigation(false);
  verticalHeader()->setMinimumSectionSize(0);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
}

void ListView::keyPressEvent(QKeyEvent *event) {
  if (is_dialog_key(event)) {
    event->ignore();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

LRESULT ListView::insert_column(int at, const LVCOLUMNW &column) {
  at = std::clamp(at, 0, columnCount());
  insertColumn(at);
  auto *heading =
      new QTableWidgetItem((column.mask & LVCF_TEXT) ? text_of(column.pszText) : QString());
  const int format = (column.mask & LVCF_FMT) ? column.fmt : LVCFMT_LEFT;
  heading->setTextAlignment(cell_alignment(format));
  heading->setData(Qt::UserRole, format);
  setHorizontalHeaderItem(at, heading);
  if (column.mask & LVCF_WIDTH) {
    setColumnWidth(at, std::max(0, column.cx));
  }
  return at;
}

// A width in pixels, or as wide as the cells (and the heading); the last
// column with its heading reaches the list's right edge, as on the system.
LRESULT ListView::set_column_width(int column, int width) {
  if (column < 0 || column >= columnCount()) {
    return FALSE;
  }
  if (width >= 0) {
    setColumnWidth(column, width);
    return TRUE;
  }
  int widest = 0;
  for (int row = 0; row < rowCount(); ++row) {
    if (const QTableWidgetItem *cell = item(row, column)) {
      widest = std::max(widest, fontMetrics().horizontalAdvance(cell->text()));
    }
  }
  if (width == LVSCW_AUTOSIZE_USEHEADER) {
    const QTableWidgetItem *heading = horizontalHeaderItem(column);
    const int header_width =
        heading ? horizontalHeader()->fontMetrics().horizontalAdvance(heading->text()) : 0;
    widest = std::max(widest, header_width);
  }
  int wanted = widest + kCellPadding;
  if (width == LVSCW_AUTOSIZE_USEHEADER && column == columnCount() - 1) {
    int before = 0;
    for (int other = 0; other < column; ++other) {
      before += columnWidth(other);
    }
    // The room inside the frame, less a shown vertical scroll bar: the
    // viewport has no size of its own before the list is first shown.
    const int room = contentsRect().width() -
                     (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0);
    wanted = std::max(wanted, room - before);
  }
  setColumnWidth(column, wanted);
  return TRUE;
}

LRESULT ListView::insert_item(const LVITEMW &item) {
  const int at = std::clamp(item.iItem, 0, rowCount());
  insertRow(at);
  for (int column = 0; column < columnCount(); ++column) {
    auto *cell = new QTableWidgetItem;
    const QTableWidgetItem *heading = horizontalHeaderItem(column);
    cell->setTextAlignment(cell_alignment(heading ? heading->data(Qt::UserRole).toInt() : 0));
    setItem(at, column, cell);
  }
  if ((item.mask & LVIF_TEXT) && columnCount() > 0) {
    this->item(at, 0)->setText(text_of(item.pszText));
  }
  return at;
}

LRESULT ListView::set_cell(int row, int column, const QString &text) {
  QTableWidgetItem *cell = item(row, column);
  if (!cell) {
    return FALSE;
  }
  // The cell's own text changes: the list neither scrolls nor loses its selection.
  if (cell->text() != text) {
    cell->setText(text);
  }
  return TRUE;
}

LRESULT ListView::cell_text(int row, const LVITEMW &item) const {
  const QTableWidgetItem *cell = this->item(row, item.iSubItem);
  if (!item.pszText || item.cchTextMax <= 0) {
    return 0;
  }
  return copy_text_out(cell ? cell->text() : QString(), WPARAM(item.cchTextMax),
                       reinterpret_cast<LPARAM>(item.pszText));
}

LRESULT ListView::next_selected(int after) const {
  for (int row = std::max(0, after + 1); row < rowCount(); ++row) {
    if (selectionModel()->isRowSelected(row, QModelIndex())) {
      return row;
    }
  }
  return -1;
}

LRESULT ListView::set_selected(int row, const LVITEMW &item) {
  if (!(item.stateMask & LVIS_SELECTED) || row < -1 || row >= rowCount()) {
    return FALSE;
  }
  const QItemSelectionModel::SelectionFlags how =
      (item.state & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
  const auto rows = QItemSelectionModel::Rows;
  if (row == -1) { // every row
    how == QItemSelectionModel::Select ? selectAll() : clearSelection();
  } else {
    selectionModel()->select(model()->index(row, 0), how | rows);
  }
  if (row >= 0 && (item.stateMask & LVIS_FOCUSED) && (item.state & LVIS_FOCUSED)) {
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
  }
  return TRUE;
}

LRESULT ListView::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  const auto *item = reinterpret_cast<const LVITEMW *>(lparam);
  switch (message) {
  case LVM_INSERTCOLUMNW:
    return lparam ? insert_column(int(wparam), *reinterpret_cast<const LVCOLUMNW *>(lparam)) : -1;
  case LVM_DELETECOLUMN:
    if (int(wparam) < 0 || int(wparam) >= columnCount()) {
      return FALSE;
    }
    removeColumn(int(wparam));
    return TRUE;
  case LVM_SETCOLUMNWIDTH:
    return set_column_width(int(wparam), int(std::int16_t(LOWORD(WPARAM(lparam)))));
  case LVM_GETCOLUMNWIDTH:
    return int(wparam) >= 0 && int(wparam) < columnCount() ? columnWidth(int(wparam)) : 0;
  case LVM_INSERTITEMW:
    return item ? insert_item(*item) : -1;
  case LVM_SETITEMTEXTW:
    return item ? set_cell(int(wparam), item->iSubItem, text_of(item->pszText)) : FALSE;
  case LVM_GETITEMTEXTW:
    return item ? cell_text(int(wparam), *item) : 0;
  case LVM_GETSTRINGWIDTHW:
    return lparam ? fontMetrics().horizontalAdvance(text_of(reinterpret_cast<LPCWSTR>(lparam))) : 0;
  case LVM_GETITEMCOUNT:
    return rowCount();
  case LVM_DELETEITEM:
    if (int(wparam) < 0 || int(wparam) >= rowCount()) {
      return FALSE;
    }
    removeRow(int(wparam));
    return TRUE;
  case LVM_DELETEALLITEMS:
    setRowCount(0);
    return TRUE;
  case LVM_GETTOPINDEX: {
    const int top = rowAt(0);
    return top < 0 ? 0 : top;
  }
  case LVM_GETCOUNTPERPAGE:
    return viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize());
  case LVM_ENSUREVISIBLE:
    if (int(wparam) < 0 || int(wparam) >= rowCount()) {
      return FALSE;
    }
    scrollToItem(this->item(int(wparam), 0));
    return TRUE;
  case LVM_GETNEXTITEM:
    return (LOWORD(WPARAM(lparam)) & LVNI_SELECTED) ? next_selected(int(wparam)) : -1;
  case LVM_SETITEMSTATE:
    return item ? set_selected(int(wparam), *item) : FALSE;
  case LVM_SETEXTENDEDLISTVIEWSTYLE: {
    const DWORD previous = extended_style_;
    const DWORD mask = wparam ? DWORD(wparam) : ~DWORD(0);
    extended_style_ = (extended_style_ & ~mask) | (DWORD(lparam) & mask);
    setShowGrid(extended_style_ & LVS_EX_GRIDLINES);
    return previous;
  }
  case WM_SETFONT: {
    // Rows as high as the new font's lines, as the system's list view
    // makes them (a change of scale gives one).
    const LRESULT result = default_window_message(this, message, wparam, lparam);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
    horizontalHeader()->setFont(font());
    return result;
  }
  }
  return default_window_message(this, message, wparam, lparam);
}

MadeControl make_list_view(const ControlSite &site) {
  auto *list = new ListView(site.dialog);
  const std::uint32_t style = site.item.style;
  list->setSelectionMode((style & style::kLvsSingleSel) ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
  list->horizontalHeader()->setSectionsClickable(!(style & style::kLvsNoSortHeader));
  if (!(site.item.ex_style & style::kExClientEdge)) {
    list->setFrameStyle(QFrame::NoFrame);
  }
  list->setFocusPolicy(style & style::kTabStop ? Qt::StrongFocus : Qt::ClickFocus);
  list->setGeometry(site.rect);
  return {list, list};
}
