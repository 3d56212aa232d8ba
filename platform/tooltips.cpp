#include "tooltips.h"

#include "handles.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

std::vector<QPointer<Tooltip>> &tooltips() {
  static std::vector<QPointer<Tooltip>> list;
  return list;
}

QWidget *tool_widget(const TOOLINFOW &info) {
  if (!(info.uFlags & TTF_IDISHWND)) {
    return nullptr; // tools by rectangle are not made here
  }
  return qobject_cast<QWidget *>(window_from(reinterpret_cast<HWND>(info.uId)));
}

bool asks_owner(LPCWSTR text) { return text == LPSTR_TEXTCALLBACKW; }

// A screen reader reads a control's tooltip as its description, which the
// accessibility layer finds in the widget's tool tip property when the
// program gave the control no words of its own. The text shown stays ours.
void describe(QWidget *widget, const QString &text) {
  if (widget && widget->toolTip() != text) {
    widget->setToolTip(text);
  }
}

} // namespace

Tooltip::Tooltip(QObject *owner) : QObject(owner), handle_(window_handle_for(this)) {
  tooltips().push_back(this);
}

Tooltip::Tool *Tooltip::find(HWND owner, UINT_PTR id) {
  for (Tool &tool : tools_) {
    if (tool.owner == owner && tool.id == id) {
      return &tool;
    }
  }
  return nullptr;
}

LRESULT Tooltip::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  const auto *info = reinterpret_cast<const TOOLINFOW *>(lparam);
  switch (message) {
  case TTM_ADDTOOLW: {
    QWidget *widget = info ? tool_widget(*info) : nullptr;
    if (!widget || find(info->hwnd, info->uId)) {
      return FALSE;
    }
    widget->installEventFilter(this);
    const bool ask = asks_owner(info->lpszText);
    tools_.push_back(
        Tool{info->hwnd, info->uId, widget, ask,
             ask || !info->lpszText ? QString() : QString::fromWCharArray(info->lpszText)});
    describe(widget, tools_.back().text);
    return TRUE;
  }
  case TTM_UPDATETIPTEXTW:
    if (Tool *tool = info ? find(info->hwnd, info->uId) : nullptr) {
      tool->ask_owner = asks_owner(info->lpszText);
      tool->text =
          tool->ask_owner || !info->lpszText ? QString() : QString::fromWCharArray(info->lpszText);
      describe(tool->widget, tool->text);
    }
    return 0;
  case TTM_DELTOOLW:
    if (info) {
      std::erase_if(tools_, [info](const Tool &tool) {
        const bool gone = tool.owner == info->hwnd && tool.id == info->uId;
        if (gone) {
          describe(tool.widget, QString());
        }
        return gone;
      });
    }
    return 0;
  case TTM_SETMAXTIPWIDTH:
    return std::exchange(max_width_, int(lparam));
  }
  (void)wparam;
  return 0;
}

std::optional<QString> Tooltip::text_for(const QWidget *tool_widget) {
  for (Tool &tool : tools_) {
    if (tool.widget != tool_widget) {
      continue;
    }
    if (!tool.ask_owner) {
      return tool.text;
    }
    NMTTDISPINFOW asked{};
    asked.hdr = NMHDR{handle_, tool.id, TTN_GETDISPINFOW};
    SendMessageW(tool.owner, WM_NOTIFY, WPARAM(tool.id), reinterpret_cast<LPARAM>(&asked));
    const LPCWSTR given =
        asked.lpszText && !asks_owner(asked.lpszText) ? asked.lpszText : asked.szText;
    QString text = QString::fromWCharArray(given);
    // Line breaks only count once a width is set, as the system shows them.
    if (max_width_ < 0) {
      text.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    } else {
      text.remove(QLatin1Char('\r'));
    }
    return text;
  }
  return std::nullopt;
}

bool Tooltip::watches(const QWidget *tool_widget) const {
  return std::any_of(tools_.begin(), tools_.end(),
                     [tool_widget](const Tool &tool) { return tool.widget == tool_widget; });
}

bool Tooltip::eventFilter(QObject *watched, QEvent *event) {
  const bool shows = event->type() == QEvent::ToolTip;
  // A text asked of the owner is asked again when the control takes the
  // focus, where a screen reader reads it out.
  if (!shows && event->type() != QEvent::FocusIn) {
    return QObject::eventFilter(watched, event);
  }
  auto *widget = qobject_cast<QWidget *>(watched);
  const std::optional<QString> text = text_for(widget);
  if (!text) {
    return QObject::eventFilter(watched, event);
  }
  describe(widget, *text);
  if (!shows) {
    return QObject::eventFilter(watched, event);
  }
  const auto *help = static_cast<QHelpEvent *>(event);
  if (text->isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help->globalPos(), *text, widget);
  }
  return true;
}

Tooltip *tooltip_of(const QWidget *tool_widget) {
  for (const QPointer<Tooltip> &tooltip : tooltips()) {
    if (tooltip && tooltip->watches(tool_widget)) {
      return tooltip;
    }
  }
  return nullptr;
}

HWND CreateWindowExW(DWORD, LPCWSTR class_name, LPCWSTR, DWORD, int, int, int, int, HWND parent,
                     HMENU, HINSTANCE, LPVOID) {
  // Tooltips are the only windows the program makes by hand; they belong to
  // their owner and go with it.
  if (!class_name ||
      QString::fromWCharArray(class_name)
              .compare(QString::fromWCharArray(TOOLTIPS_CLASSW), Qt::CaseInsensitive) != 0) {
    return nullptr;
  }
  QObject *owner = parent ? any_window_from(parent) : nullptr;
  if (parent && !owner) {
    return nullptr;
  }
  auto *tooltip = new Tooltip(owner);
  return window_handle_for(tooltip);
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *classes) {
  // Every class this layer offers is ready from the start.
  return classes && classes->dwSize == sizeof *classes ? TRUE : FALSE;
}
