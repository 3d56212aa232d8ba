#include "shell/keyboard_row.h"

#include "resources/resource_ids.h"
#include "shell/nested_dialogs.h"
#include "shell/wide_text.h"

#include <map>
#include <string>

namespace {

// The digit keys 1 to 6 sit at scan codes 0x02 to 0x07.
constexpr int kDigitOne = 0x02;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(40, 40, 40);
constexpr COLORREF kHeld = RGB(230, 120, 20); // the marker's colour on the plot
constexpr COLORREF kFocus = RGB(0, 90, 200);
constexpr const char *kNoteNames[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                      "F#", "G",  "G#", "A",  "A#", "B"};

struct RowState {
  int octave = kFirstOctave;
  std::map<int, int> held; // scan code -> the note it started, whatever the octave now
  bool focused = false;
  std::optional<int> clicked; // the key under the mouse's held button, by its scan code
};

std::map<HWND, RowState> &rows() {
  static std::map<HWND, RowState> table;
  return table;
}

const RowKey *row_key(int scan_code) {
  for (const RowKey &key : kRowKeys) {
    if (key.scan_code == scan_code) {
      return &key;
    }
  }
  return nullptr;
}

int scan_code_of(LPARAM lparam) { return static_cast<int>((lparam >> 16) & 0xFF); }
bool repeated(LPARAM lparam) { return (lparam >> 30) & 1; }

void tell_dialog(HWND row, int scan_code, LPARAM note) {
  SendMessageW(GetParent(row), WM_PLAY_KEY, WPARAM(scan_code), note);
}

// A key of the row starts its note, unless it is sounding already.
void play(HWND window, RowState &row, int scan_code) {
  const std::optional<int> note = row_note(scan_code, row.octave);
  if (!note || row.held.count(scan_code)) {
    return;
  }
  row.held[scan_code] = *note;
  InvalidateRect(window, nullptr, TRUE);
  tell_dialog(window, scan_code, *note);
}

void key_down(HWND window, RowState &row, LPARAM lparam) {
  const int scan_code = scan_code_of(lparam);
  if (repeated(lparam) || row.held.count(scan_code)) {
    return; // a held key plays once, however long the system repeats it
  }
  if (const std::optional<int> octave = octave_key(scan_code)) {
    row.octave = *octave;
    InvalidateRect(window, nullptr, TRUE);
    return;
  }
  play(window, row, scan_code);
}

void key_up(HWND window, RowState &row, int scan_code) {
  if (row.clicked == scan_code) {
    row.clicked.reset();
  }
  if (!row.held.erase(scan_code)) {
    return;
  }
  InvalidateRect(window, nullptr, TRUE);
  tell_dialog(window, scan_code, kKeyUp);
}

void let_every_key_go(HWND window, RowState &row) {
  while (!row.held.empty()) {
    key_up(window, row, row.held.begin()->first);
  }
  row.clicked.reset();
}

// Where a key is drawn in the row's client area: the white keys side by
// side, each black key over the line between two of them, half as tall.
RECT key_rect(const RowKey &key, const RECT &client) {
  const int width = client.right / kWhiteKeys;
  if (!key.black) {
    return RECT{key.white * width, 0, (key.white + 1) * width + 1, client.bottom};
  }
  const int middle = (key.white + 1) * width;
  return RECT{middle - width / 3, 0, middle + width / 3, client.bottom * 11 / 20};
}

bool inside(const RECT &rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// The key under the pointer: a black key lies over the white ones.
std::optional<int> key_at(HWND window, LPARAM lparam) {
  RECT client;
  GetClientRect(window, &client);
  const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  for (const bool black : {true, false}) {
    for (const RowKey &key : kRowKeys) {
      if (key.black == black && inside(key_rect(key, client), point)) {
        return key.scan_code;
      }
    }
  }
  return std::nullopt;
}

// The mouse's key follows the pointer while the button is down: off the key,
// its note stops; onto another, that one plays, as a hand slid along a piano.
void follow_pointer(HWND window, RowState &row, LPARAM lparam) {
  const std::optional<int> under = key_at(window, lparam);
  if (under == row.clicked) {
    return;
  }
  if (row.clicked) {
    key_up(window, row, *row.clicked);
  }
  if (under && !row.held.count(*under)) {
    row.clicked = under;
    play(window, row, *under);
  }
}

void button_down(HWND window, RowState &row, LPARAM lparam) {
  SetFocus(window);
  if (!IsWindowEnabled(window)) {
    return;
  }
  SetCapture(window); // the release comes here, wherever the pointer is then
  follow_pointer(window, row, lparam);
}

void button_up(HWND window, RowState &row) {
  if (row.clicked) {
    key_up(window, row, *row.clicked);
  }
  if (GetCapture() == window) {
    ReleaseCapture();
  }
}

void fill(HDC dc, RECT rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void frame(HDC dc, RECT rect, COLORREF colour, int width) {
  const HPEN pen = CreatePen(PS_SOLID, width, colour);
  const HGDIOBJ previous = SelectObject(dc, pen);
  const POINT corners[] = {{rect.left, rect.top},
                           {rect.right - 1, rect.top},
                           {rect.right - 1, rect.bottom - 1},
                           {rect.left, rect.bottom - 1},
                           {rect.left, rect.top}};
  Polyline(dc, corners, 5);
  SelectObject(dc, previous);
  DeleteObject(pen);
}

bool is_held(const RowState &row, const RowKey &key) { return row.held.count(key.scan_code) != 0; }

// A key's words, centred on x, from y down (TA_TOP) or up (TA_BOTTOM).
void write(HDC dc, int x, int y, UINT align, COLORREF colour, const std::wstring &text) {
  SetTextColor(dc, colour);
  SetTextAlign(dc, TA_CENTER | align);
  TextOutW(dc, x, y, text.c_str(), int(text.size()));
}

// A piano of the row's seventeen keys, the held ones lit, each key with the
// letter that plays it, each white key named with its note in the octave
// chosen; a blue frame while it listens.
void paint_row(HWND window, const RowState &row) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const bool enabled = IsWindowEnabled(window);
  fill(dc, client, kWhite);
  const HFONT font = CreateFontW(-(client.bottom / 3), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                 VARIABLE_PITCH | FF_SWISS, L"Arial");
  const HGDIOBJ previous_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF greyed = RGB(160, 160, 160);
  for (const RowKey &key : kRowKeys) {
    if (key.black) {
      continue;
    }
    const RECT rect = key_rect(key, client);
    fill(dc, rect, is_held(row, key) ? kHeld : kWhite);
    frame(dc, rect, kInk, 1);
    const int note = 12 * (row.octave + 1) + key.semitone;
    const std::wstring name =
        widen(std::string(kNoteNames[note % 12]) + std::to_string(note / 12 - 1));
    const int middle = rect.left + (rect.right - 1 - rect.left) / 2;
    write(dc, middle, client.bottom - 2, TA_BOTTOM, enabled ? kInk : greyed, name);
    // The letter that plays it at the top, between the black keys.
    write(dc, middle, 1, TA_TOP, enabled ? kFocus : greyed, key_letter(key.scan_code));
  }
  for (const RowKey &key : kRowKeys) {
    if (!key.black) {
      continue;
    }
    const RECT rect = key_rect(key, client);
    fill(dc, rect, is_held(row, key) ? kHeld : kInk);
    write(dc, (rect.left + rect.right) / 2, rect.bottom - 1, TA_BOTTOM, enabled ? kWhite : greyed,
          key_letter(key.scan_code));
  }
  SelectObject(dc, previous_font);
  DeleteObject(font);
  if (row.focused) {
    frame(dc, client, kFocus, 2);
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK keyboard_row_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  RowState &row = rows()[window];
  switch (message) {
  case WM_GETDLGCODE:
    return DLGC_WANTCHARS; // the letters are notes, not the labels' shortcuts
  case WM_LBUTTONDOWN:
    button_down(window, row, lparam);
    return 0;
  case WM_MOUSEMOVE:
    if (GetCapture() == window) {
      follow_pointer(window, row, lparam);
    }
    return 0;
  case WM_LBUTTONUP:
    button_up(window, row);
    return 0;
  case WM_CAPTURECHANGED:
    if (row.clicked) {
      key_up(window, row, *row.clicked);
    }
    return 0;
  case WM_SETFOCUS:
    row.focused = true;
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_KILLFOCUS:
    row.focused = false;
    let_every_key_go(window, row);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
  case WM_KEYDOWN:
    key_down(window, row, lparam);
    return 0;
  case WM_KEYUP:
    key_up(window, row, scan_code_of(lparam));
    return 0;
  case WM_PAINT:
    paint_row(window, row);
    return 0;
  case WM_DESTROY:
    row.clicked.reset();
    if (GetCapture() == window) {
      ReleaseCapture();
    }
    rows().erase(window);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

std::optional<int> row_note(int scan_code, int octave) {
  const RowKey *key = row_key(scan_code);
  if (!key || octave < kLowestOctave || octave > kHighestOctave) {
    return std::nullopt;
  }
  return 12 * (octave + 1) + key->semitone; // MIDI: C4 is 60
}

std::optional<int> octave_key(int scan_code) {
  const int digit = scan_code - kDigitOne + 1;
  if (digit < kLowestOctave || digit > kHighestOctave) {
    return std::nullopt;
  }
  return digit;
}

std::wstring key_letter(int scan_code) {
  const UINT virtual_key = MapVirtualKeyW(UINT(scan_code), MAPVK_VSC_TO_VK);
  // A dead key (an accent waiting for its letter) comes with the top bit set.
  const UINT typed = MapVirtualKeyW(virtual_key, MAPVK_VK_TO_CHAR) & 0x7FFFFFFFu;
  return typed ? std::wstring(1, wchar_t(typed)) : std::wstring();
}

void register_keyboard_row_class(HINSTANCE instance) {
  register_window_class(instance, ENVELOPE_KEYBOARD_CLASS, keyboard_row_proc);
}
