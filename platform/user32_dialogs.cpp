// The dialog calls: a modal dialog from a template, its end, its fields and
// title, and messages sent to it; a modeless dialog from a template.

#include "dialog_window.h"
#include "handles.h"
#include "module_resources.h"
#include "qt_session.h"
#include "text_1252.h"
#include "trace/startup_trace.h"
#include "win32.h"
#include "win32_ui.h"
#include "window_messages.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr INT_PTR kDialogFailed = -1;

// WM_GETTEXT into an 8-bit buffer of `size` bytes.
LRESULT copy_1252_out(const QString &text, WPARAM size, LPSTR buffer) {
  if (!buffer || size == 0) {
    return 0;
  }
  const QByteArray bytes = to_1252(text);
  // A zero inside the text ends it, as it would in the caller's buffer.
  const std::size_t length =
      std::min<std::size_t>(qstrnlen(bytes.constData(), std::size_t(bytes.size())), size - 1);
  std::memcpy(buffer, bytes.constData(), length);
  buffer[length] = '\0';
  return LRESULT(length);
}

// The dialog a template makes, before WM_INITDIALOG; none when the call's
// arguments name no template of the program or no living owner.
std::unique_ptr<DialogWindow> make_dialog(HINSTANCE instance, LPCSTR template_name, HWND owner,
                                          DLGPROC procedure, Modality modality) {
  if (!procedure || !is_program_module(instance)) {
    return nullptr;
  }
  const std::optional<res::Id> name = resource_id_from(template_name);
  if (!name) {
    return nullptr;
  }
  const std::optional<res::DialogTemplate> dialog_template = load_dialog_template(*name);
  if (!dialog_template) {
    return nullptr;
  }
  ensure_qt_session();

  DialogWindow *owner_window = owner ? dialog_from(owner) : nullptr;
  if (owner && !owner_window) {
    return nullptr;
  }
  const int number = name->number ? *name->number : 0;
  return std::make_unique<DialogWindow>(number, *dialog_template, procedure, owner_window,
                                        modality);
}
} // namespace

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_param) {
  std::unique_ptr<DialogWindow> dialog =
      make_dialog(instance, template_name, owner, procedure, Modality::modal);
  if (!dialog) {
    return kDialogFailed;
  }
  if (dialog->send(WM_INITDIALOG, 0, init_param)) {
    dialog->focus_first_tab_stop();
  }
  dialog->ask_size_limits();
  mark_startup("dialog initialised");
  dialog->run_modal_loop();
  // The system destroys the dialog once its loop ends, and its tool windows with it.
  dialog->destroy_owned();
  return dialog->ended() ? dialog->result() : 0;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_param) {
  // The program's templates are named by number; a name by text is ASCII.
  const std::string narrow_name =
      IS_INTRESOURCE(reinterpret_cast<LPCSTR>(template_name))
          ? std::string()
          : QString::fromWCharArray(template_name).toLatin1().toStdString();
  const LPCSTR name =
      narrow_name.empty() ? reinterpret_cast<LPCSTR>(template_name) : narrow_name.c_str();
  std::unique_ptr<DialogWindow> made =
      make_dialog(instance, name, owner, procedure, Modality::modeless);
  if (!made) {
    return nullptr;
  }
  // Owned by its owner's window from here, as a tool window is; its handle
  // dies with DestroyWindow.
  DialogWindow *dialog = made.release();
  const HWND handle = dialog->handle();
  if (dialog->send(WM_INITDIALOG, 0, init_param)) {
    dialog->focus_first_tab_stop();
  }
  if (dialog_from(handle)) {
    dialog->ask_size_limits();
  }
  if (dialog_from(handle) && dialog->template_visible()) {
    dialog->show_modeless();
  }
  return dialog_from(handle) ? handle : nullptr;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogWindow *window = dialog_from(dialog);
  if (!window) {
    return FALSE;
  }
  window->end(result);
  return TRUE;
}

UINT GetDlgItemTextA(HWND dialog, int control, LPSTR buffer, int size) {
  if (!buffer || size <= 0) {
    return 0;
  }
  buffer[0] = '\0';
  const HWND item = GetDlgItem(dialog, control);
  return item ? UINT(SendMessageA(item, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)))
              : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int control, LPCSTR text) {
  const HWND item = GetDlgItem(dialog, control);
  return item ? BOOL(SendMessageA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text))) : FALSE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  DialogWindow *dialog = dialog_from(window);
  if (!dialog) {
    return FALSE;
  }
  QString title = from_1252(text);
  // Qt reads "[*]" in a title as a placeholder; a doubled one shows as itself.
  title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
  dialog->setWindowTitle(title);
  return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (DialogWindow *dialog = dialog_from(window)) {
    return dialog->send(message, wparam, lparam);
  }
  // A control keeps wide text: the messages that carry text cross the code
  // page here, the others go as they are.
  switch (message) {
  case WM_SETTEXT: {
    const std::wstring text = from_1252(reinterpret_cast<LPCSTR>(lparam)).toStdWString();
    return SendMessageW(window, WM_SETTEXT, 0, lparam ? reinterpret_cast<LPARAM>(text.c_str()) : 0);
  }
  case WM_GETTEXT: {
    if (!lparam || wparam == 0) {
      return 0;
    }
    std::wstring text(wparam, L'\0');
    text.resize(std::size_t(SendMessageW(window, WM_GETTEXT, wparam, LPARAM(text.data()))));
    return copy_1252_out(QString::fromStdWString(text), wparam, reinterpret_cast<LPSTR>(lparam));
  }
  case WM_GETTEXTLENGTH:
    return LRESULT(to_1252(window_text(window)).size());
  }
  return SendMessageW(window, message, wparam, lparam);
}
