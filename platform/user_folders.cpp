// The user's folders that the program asks for by their system number.

#include "win32_ui.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace {
// Where the desktop's settings go: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config (the XDG base directory rule).
QString settings_folder() {
  const char *asked = std::getenv("XDG_CONFIG_HOME");
  if (asked && QDir::isAbsolutePath(QString::fromLocal8Bit(asked))) {
    return QDir::cleanPath(QString::fromLocal8Bit(asked));
  }
  return QDir::cleanPath(QDir::homePath() + QLatin1String("/.config"));
}
} // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if (!path || folder != CSIDL_APPDATA) {
    return E_FAIL;
  }
  const std::wstring wide = settings_folder().toStdWString();
  if (wide.size() >= std::size_t(MAX_PATH)) {
    return E_FAIL;
  }
  std::copy(wide.begin(), wide.end(), path);
  path[wide.size()] = 0;
  return S_OK;
}
