#pragma once

// Tooltip windows (TOOLTIPS_CLASSW): tools are controls of a dialog; the text
// is the tool's own or asked of its window each time the tip shows.

#include "win32_ui.h"
#include "window_messages.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

class Tooltip : public QObject, public WindowMessages {
public:
  explicit Tooltip(QObject *owner);
  LRESULT window_message(UINT message, WPARAM wparam, LPARAM lparam) override;
  // The text the tool shows now; empty when it shows nothing.
  std::optional<QString> text_for(const QWidget *tool_widget);
  bool watches(const QWidget *tool_widget) const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Tool {
    HWND owner;
    UINT_PTR id;
    QPointer<QWidget> widget;
    bool ask_owner;
    QString text;
  };
  Tool *find(HWND owner, UINT_PTR id);

  HWND handle_;
  int max_width_ = -1;
  std::vector<Tool> tools_;
};

// The tooltip window watching that widget; nullptr if none.
Tooltip *tooltip_of(const QWidget *tool_widget);
