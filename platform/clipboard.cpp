// Global memory blocks, and the clipboard that takes them: the program puts
// its table there as Unicode text.

#include "handles.h"
#include "qt_session.h"
#include "win32_ui.h"

#include <QClipboard>
#include <QGuiApplication>

#include <map>
#include <vector>

namespace {

struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

UINT_PTR g_next_block = 0x30000000;

std::map<HGLOBAL, Block> &blocks() {
  static std::map<HGLOBAL, Block> table;
  return table;
}

Block *block_of(HGLOBAL memory) {
  const auto found = blocks().find(memory);
  return found == blocks().end() ? nullptr : &found->second;
}

bool g_clipboard_open = false;

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
  g_next_block += 4;
  const HGLOBAL memory = reinterpret_cast<HGLOBAL>(g_next_block);
  // Never empty, so that every block has an address to lock.
  blocks()[memory].bytes.assign(std::max<std::size_t>(bytes, 1), 0);
  return memory;
}

LPVOID GlobalLock(HGLOBAL memory) {
  Block *block = block_of(memory);
  if (!block) {
    return nullptr;
  }
  ++block->locks;
  return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory) {
  Block *block = block_of(memory);
  if (!block || block->locks == 0) {
    return FALSE;
  }
  return --block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory) { return blocks().erase(memory) ? nullptr : memory; }

BOOL OpenClipboard(HWND) {
  if (g_clipboard_open) {
    return FALSE;
  }
  ensure_qt_session();
  g_clipboard_open = true;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!g_clipboard_open) {
    return FALSE;
  }
  QGuiApplication::clipboard()->clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE memory) {
  const HGLOBAL global = static_cast<HGLOBAL>(memory);
  Block *block = block_of(global);
  if (!g_clipboard_open || format != CF_UNICODETEXT || !block) {
    return nullptr;
  }
  // The text ends at its first zero, or at the end of the block.
  const auto *wide = reinterpret_cast<const wchar_t *>(block->bytes.data());
  const std::size_t room = block->bytes.size() / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < room && wide[length] != 0) {
    ++length;
  }
  // Lines end the host's way on its clipboard.
  QString text = QString::fromWCharArray(wide, qsizetype(length));
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QGuiApplication::clipboard()->setText(text);
  blocks().erase(global); // the clipboard owns it now
  return memory;
}

BOOL CloseClipboard() {
  if (!g_clipboard_open) {
    return FALSE;
  }
  g_clipboard_open = false;
  return TRUE;
}
