// The dialog calls: a modal dialog from a template, its end, its fields and
// title, and messages sent to it.

#include "dialog_window.h"
#include "handles.h"
#include "module_resources.h"
#include "qt_session.h"
#include "text_1252.h"
#include "trace/startup_trace.h"
#include "win32.h"

#include <cstring>
#include <memory>

namespace {
constexpr INT_PTR kDialogFailed = -1;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_param) {
  if (!procedure || !is_program_module(instance))
    return kDialogFailed;
  const std::optional<res::Id> name = resource_id_from(template_name);
  if (!name)
    return kDialogFailed;
  const std::optional<res::DialogTemplate> dialog_template = load_dialog_template(*name);
  if (!dialog_template)
    return kDialogFailed;
  ensure_qt_session();

  DialogWindow *owner_window = owner ? dialog_from(owner) : nullptr;
  if (owner && !owner_window)
    return kDialogFailed;
  const int number = name->number ? *name->number : 0;
  std::unique_ptr<DialogWindow> dialog =
      std::make_unique<DialogWindow>(number, *dialog_template, procedure, owner_window);
  if (dialog->send(WM_INITDIALOG, 0, init_param))
    dialog->focus_first_tab_stop();
  mark_startup("dialog initialised");
  dialog->run_modal_loop();
  return dialog->ended() ? dialog->result() : 0;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogWindow *window = dialog_from(dialog);
  if (!window)
    return FALSE;
  window->end(result);
  return TRUE;
}

UINT GetDlgItemTextA(HWND dialog, int control, LPSTR buffer, int size) {
  if (!buffer || size <= 0)
    return 0;
  buffer[0] = '\0';
  const DialogWindow *window = dialog_from(dialog);
  if (!window || !window->control(control))
    return 0;
  const QByteArray text = to_1252(window->control_text(control));
  // A zero inside the text ends it, as it would in the caller's buffer.
  const qsizetype length = std::min<qsizetype>(qstrnlen(text.constData(), text.size()), size - 1);
  std::memcpy(buffer, text.constData(), std::size_t(length));
  buffer[length] = '\0';
  return UINT(length);
}

BOOL SetDlgItemTextA(HWND dialog, int control, LPCSTR text) {
  DialogWindow *window = dialog_from(dialog);
  if (!window)
    return FALSE;
  return window->set_control_text(control, from_1252(text)) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  DialogWindow *dialog = dialog_from(window);
  if (!dialog)
    return FALSE;
  QString title = from_1252(text);
  // Qt reads "[*]" in a title as a placeholder; a doubled one shows as itself.
  title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  dialog->setWindowTitle(title);
  return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DialogWindow *dialog = dialog_from(window);
  if (!dialog)
    return 0;
  return dialog->send(message, wparam, lparam);
}
