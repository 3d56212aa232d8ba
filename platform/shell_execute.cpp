// ShellExecuteW's "open" on the desktop's default handler (xdg-open under
// it), through Qt: a file, or an address in the browser. The in-process tests record the documents
// instead of opening them (testing.h).

#include "document_opener.h"
#include "win32_ui.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <cwchar>

namespace {

// An address with a scheme ("file:///…#section") goes to the browser as it
// is, its section included; anything else is a file's path.
bool open_with_desktop(const std::wstring &path) {
  const QString given = QString::fromStdWString(path);
  const QUrl address(given, QUrl::StrictMode);
  const bool is_address = address.isValid() && address.scheme().size() > 1;
  return QDesktopServices::openUrl(is_address ? address : QUrl::fromLocalFile(given));
}

DocumentOpener &opener() {
  static DocumentOpener current = open_with_desktop;
  return current;
}

} // namespace

void set_document_opener(DocumentOpener open) { opener() = open ? open : open_with_desktop; }

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, int) {
  const bool opening = !verb || std::wcscmp(verb, L"open") == 0;
  if (!opening || !file || !*file || !opener()(file)) {
    return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(SE_ERR_NOASSOC));
  }
  return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(33));
}
