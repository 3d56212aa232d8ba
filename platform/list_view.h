#pragma once

// The list view (SysListView32) in report view: a header of columns over rows
// of cells, filled and read through the common controls' messages. Setting a
// cell's text leaves the rows in view and the selection as they are, so that
// a list the program refreshes stays where the user scrolled it.

#include "control_site.h"
#include "window_messages.h"

#include <QTableWidget>

class ListView : public QTableWidget, public WindowMessages {
public:
  explicit ListView(QWidget *parent);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  LRESULT insert_column(int at, const LVCOLUMNW &column);
  LRESULT set_column_width(int column, int width);
  LRESULT insert_item(const LVITEMW &item);
  LRESULT set_cell(int row, int column, const QString &text);
  LRESULT cell_text(int row, const LVITEMW &item) const;
  LRESULT next_selected(int after) const;
  LRESULT set_selected(int row, const LVITEMW &item);
  DWORD extended_style_ = 0;
};

MadeControl make_list_view(const ControlSite &site);
