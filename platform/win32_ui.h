#pragma once

// The Win32 calls beyond the three dialogs: controls reached by handle,
// tooltips, the context menu and popup menus, window classes painted through
// GDI, fonts, the save-file dialog, the clipboard and the wide-text
// conversions. The "W" calls speak UTF-16 on the system; here WCHAR is the
// compiler's wchar_t, which the layer converts either way. Users include it
// as "platform/win32_ui.h", so that a build against the system's own calls
// can put its own header (windows.h, windowsx.h, commctrl.h, commdlg.h) in
// its place.

#include "platform/win32.h"

#include <cstddef>

#ifndef CALLBACK
#define CALLBACK
#endif

using WCHAR = wchar_t;
using LPWSTR = WCHAR *;
using LPCWSTR = const WCHAR *;
using LONG = std::int32_t;
using BYTE = std::uint8_t;
using ATOM = WORD;
using COLORREF = DWORD;
using HANDLE = void *;
using HGDIOBJ = void *;

struct HMENU__;
struct HDC__;
struct HPEN__;
struct HBRUSH__;
struct HFONT__;
struct HBITMAP__;
struct HCURSOR__;
using HMENU = HMENU__ *;
using HDC = HDC__ *;
using HPEN = HPEN__ *;
using HBRUSH = HBRUSH__ *;
using HFONT = HFONT__ *;
using HBITMAP = HBITMAP__ *;
using HCURSOR = HCURSOR__ *;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) { return BYTE(colour & 0xFF); }
constexpr BYTE GetGValue(COLORREF colour) { return BYTE((colour >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF colour) { return BYTE((colour >> 16) & 0xFF); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return LPARAM(DWORD(low) | (DWORD(high) << 16));
}
constexpr short GET_X_LPARAM(LPARAM value) { return short(value & 0xFFFF); }
constexpr short GET_Y_LPARAM(LPARAM value) { return short((value >> 16) & 0xFFFF); }

// ---- Messages -------------------------------------------------------------

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_NOTIFY = 0x004E;
// A common control asks its parent whether notifications come as ANSI or
// wide structures (wparam: the control; lparam: NF_QUERY). A dialog answers
// through DWLP_MSGRESULT.
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
constexpr LPARAM NF_QUERY = 3;
constexpr LRESULT NFR_ANSI = 1;
constexpr LRESULT NFR_UNICODE = 2;
constexpr UINT WM_CONTEXTMENU = 0x007B;

// F1 in a dialog, whatever control has the focus: help about it, for the
// dialog's procedure (lparam: a HELPINFO).
constexpr UINT WM_HELP = 0x0053;
constexpr int HELPINFO_WINDOW = 1;
using DWORD_PTR = UINT_PTR;
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId; // the control with the focus, or the dialog's own 0
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};

// The program's own file, as the system started it (module: NULL); the
// number of characters written, the path cut to the buffer's size.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size);
constexpr UINT WM_TIMER = 0x0113;

// Keys and the focus, for a window of a registered class that takes the
// focus (WS_TABSTOP in its template). WM_KEYDOWN and WM_KEYUP carry the
// virtual key in wparam and, in lparam, the scan code of the key's place on
// the keyboard (bits 16-23, the PC's set 1, whatever the layout), bit 30 set
// on a key already down (the system's repeat) and bit 31 set on a release.
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// The mouse over such a window: a drag with the left button (WM_MOUSEMOVE
// while it is down, then WM_LBUTTONUP), the wheel (WM_MOUSEWHEEL, its turn in
// the high word of wparam, WHEEL_DELTA a notch, the keys held in the low word;
// lparam the pointer on the screen). lparam of the others: the pointer in
// the window.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr short WHEEL_DELTA = 120;
constexpr WORD MK_LBUTTON = 0x0001;
constexpr WORD MK_SHIFT = 0x0004;
constexpr WORD MK_CONTROL = 0x0008;
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wparam) { return short(HIWORD(wparam)); }
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wparam) { return LOWORD(wparam); }
// The mouse kept by one window while a button is held: its moves and its
// release come to that window wherever the pointer goes, until
// ReleaseCapture; a window that loses it (to another, or to nobody) is told
// by WM_CAPTURECHANGED, lparam the window that has it now.
constexpr UINT WM_CAPTURECHANGED = 0x0215;
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND window);

// The keyboard layout in use: the virtual key of the key at a scan code, and
// the character a virtual key types alone (a letter in capitals); 0 for
// none.
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;
UINT MapVirtualKeyW(UINT code, UINT map_type);

// A dialog procedure returning TRUE gives the message's result here, set
// while it handles the message; the only field of a window this layer keeps.
constexpr int DWLP_MSGRESULT = 0;
LONG_PTR SetWindowLongPtrW(HWND dialog, int index, LONG_PTR value);

// Dialog units to the dialog's pixels, from its font's base units: x and
// widths times base_x / 4, y and heights times base_y / 8.
BOOL MapDialogRect(HWND dialog, RECT *rect);

// ---- Controls by handle ---------------------------------------------------

// Every window answers for its text: a button's caption, a field's contents,
// a title. WM_GETTEXT copies at most wparam - 1 characters and a zero into the
// buffer at lparam and answers how many it copied; WM_SETTEXT takes the
// string at lparam. GetDlgItemText and SetDlgItemText send these.
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// A control that answers WM_GETDLGCODE with DLGC_HASSETSEL takes EM_SETSEL
// (wparam: first character, lparam: one past the last, -1 for the end): the
// dialog manager selects its whole text when the dialog gives it the focus.
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr UINT EM_SETSEL = 0x00B1;
// A multi-line edit's first line in view, and a scroll by lines (lparam) to
// bring another there.
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;

HWND GetDlgItem(HWND dialog, int control);
HWND GetParent(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL DestroyWindow(HWND window);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT SendDlgItemMessageW(HWND dialog, int control, UINT message, WPARAM wparam, LPARAM lparam);
BOOL SetDlgItemTextW(HWND dialog, int control, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int control, LPWSTR buffer, int size);
BOOL SetWindowTextW(HWND window, LPCWSTR text);
BOOL GetClientRect(HWND window, RECT *rect);
BOOL ClientToScreen(HWND window, POINT *point);
BOOL InvalidateRect(HWND window, const RECT *rect, BOOL erase);
BOOL UpdateWindow(HWND window);

// Timers: WM_TIMER with the timer's id every `milliseconds` until killed.
// Setting an id again restarts it.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);

// Combo boxes (a drop-down list).
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
// The rectangle of the list dropped, the box included (lparam: a RECT, in
// screen coordinates). Not answered here (0): the list takes the height it
// needs, whatever the control's.
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr LRESULT CB_ERR = -1;
constexpr WORD CBN_SELCHANGE = 1;

// Trackbars (a slider): its dialog gets WM_HSCROLL (low word of wparam: what
// moved it, lparam: the trackbar) when the user moves it; not when the
// program does.
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_SETPOS = WM_USER + 5;
constexpr UINT TBM_SETRANGE = WM_USER + 6;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_ENDTRACK = 8;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_AUTOTICKS = 0x0001;

// Progress bars (msctls_progress32): a position within a range.
constexpr const wchar_t *PROGRESS_CLASSW = L"msctls_progress32";
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETPOS = WM_USER + 8;
constexpr DWORD PBS_SMOOTH = 0x01;

// List views (SysListView32) in report view: columns under a header, rows
// of cells. The messages, structures and numbers are those of the common
// controls, so that the same calls reach the system's list view on Windows.
constexpr const wchar_t *WC_LISTVIEWW = L"SysListView32";
constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr UINT LVM_FIRST = 0x1000;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40; // rows wholly in view
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
constexpr UINT LVM_GETSTRINGWIDTHW = LVM_FIRST + 87; // a text's width in the list's font
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;

constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
// LVM_SETCOLUMNWIDTH's widths that are no number of pixels: as wide as the
// column's cells, or as its cells and its heading (the last column: to the
// list's right edge).
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
};

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;

struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};

// ---- Window classes and painting ------------------------------------------

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// A template control of a registered class is made as a window of that class;
// its procedure receives WM_PAINT whenever it must be drawn.
ATOM RegisterClassW(const WNDCLASSW *window_class);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

HDC BeginPaint(HWND window, PAINTSTRUCT *paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT *paint);

// GDI: a device context draws with the pen, brush and font selected into it.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD DEFAULT_PITCH = 0;
constexpr DWORD FIXED_PITCH = 1;
constexpr DWORD VARIABLE_PITCH = 2;
constexpr DWORD FF_SWISS = 0x20;
constexpr DWORD FF_MODERN = 0x30;

HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
// The height in pixels (negative: of the characters, without the internal
// leading); the escapement in tenths of a degree, 900 reading upwards.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// A font described as the system describes it: the height in pixels as
// CreateFontW takes it, the weight, whether italic, the face.
struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[32];
};
HFONT CreateFontIndirectW(const LOGFONTW *font);
// Of a font only: its description, in `size` bytes at `out` (sizeof(LOGFONTW)).
int GetObjectW(HGDIOBJ object, int size, void *out);
int FillRect(HDC dc, const RECT *rect, HBRUSH brush);

// The screen's scale a device context draws at, in dots per inch. Qt paints
// in device-independent pixels and scales them to the screen itself: the
// program always sees 96.
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
int GetDeviceCaps(HDC dc, int index);
BOOL MoveToEx(HDC dc, int x, int y, POINT *previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT *points, int count);
COLORREF SetTextColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int length);

// Drawing off screen, into a bitmap.
HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// A bitmap of a format of its own, whatever the device: here 32 bits a pixel
// (BI_RGB, blue green red and an unused byte), top-down (a negative height),
// the one format the program draws in. Its pixels start black.
struct BITMAPINFOHEADER {
  DWORD biSize;
  std::int32_t biWidth;
  std::int32_t biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  std::int32_t biXPelsPerMeter;
  std::int32_t biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
// Other formats (fewer bits, bottom-up rows, a section in a file mapping)
// give nullptr.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO *format, UINT usage, void **bits, HANDLE section,
                         DWORD offset);
BOOL DeleteDC(HDC dc);

// ---- Modeless dialogs and window places ------------------------------------

// A dialog that runs in the loop of whatever dialog is current (a tool window
// of its owner): made hidden unless its template says WS_VISIBLE, shown with
// ShowWindow, ended with DestroyWindow, which sends its procedure WM_DESTROY.
// An owned dialog is destroyed with its owner, before it.
inline LPCWSTR MAKEINTRESOURCEW(WORD number) {
  return reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(number));
}
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_param);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
BOOL ShowWindow(HWND window, int show);
BOOL IsWindowVisible(HWND window);
// Raises the window above the others and gives it the keyboard.
BOOL SetForegroundWindow(HWND window);

// The window's outer rectangle (its frame included) on the screen.
BOOL GetWindowRect(HWND window, RECT *rect);
// Moves (and sizes) a window by its outer rectangle; the SWP_ flags say what
// to leave as it is.
inline const HWND HWND_TOP = nullptr;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags);

// A window with a sizing frame (WS_THICKFRAME) is told its new client size
// (WM_SIZE: lparam's low word the width, its high word the height) and asked,
// before the user sizes it, how small and large it may be (WM_GETMINMAXINFO,
// lparam: the MINMAXINFO, outer sizes, frame included, which the dialog fills
// in). SetWindowPos moves a control within its dialog's client area.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr WPARAM SIZE_RESTORED = 0;
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
BOOL ScreenToClient(HWND window, POINT *point);

// The screens, each with its work area (what the desktop's panels leave).
struct HMONITOR__;
using HMONITOR = HMONITOR__ *;
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
HMONITOR MonitorFromRect(const RECT *rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO *info);

// ---- The user's settings ----------------------------------------------------

// The user's folder for the programs' settings: %APPDATA% on the system; here
// $XDG_CONFIG_HOME, else ~/.config. `path` holds MAX_PATH characters.
using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr int MAX_PATH = 260;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);

// Settings files of "[section]" headers and "key=value" lines, both names
// compared without regard to case. Reading gives the value, or the default
// when the file, the section or the key is missing, cut to `size` - 1
// characters; writing rewrites the whole file or leaves it as it was (a null
// value removes the key). The file is UTF-8 here, and its folder must exist.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR value,
                               DWORD size, LPCWSTR file);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);

// ---- Tooltips ---------------------------------------------------------------

// The common controls (tooltips among them) are registered once per program.
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_BAR_CLASSES = 0x00000004; // trackbars among them
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *classes);

constexpr const wchar_t *TOOLTIPS_CLASSW = L"tooltips_class32";
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;
constexpr int CW_USEDEFAULT = int(0x80000000);

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_SUBCLASS = 0x0010;
// The text is asked of the tool's window, with TTN_GETDISPINFOW, each time
// the tip is about to show.
inline const LPWSTR LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(-1);

struct TOOLINFOW {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;
  UINT_PTR uId;
  RECT rect;
  HINSTANCE hinst;
  LPWSTR lpszText;
  LPARAM lParam;
  void *lpReserved;
};
// The size without lpReserved, which the common controls of every version
// take (those before version 6 refuse the whole structure).
constexpr UINT TTTOOLINFOW_V2_SIZE = offsetof(TOOLINFOW, lpReserved);

constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
constexpr UINT TTM_DELTOOLW = WM_USER + 51;
constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

struct NMTTDISPINFOW {
  NMHDR hdr;
  LPWSTR lpszText;
  WCHAR szText[80];
  HINSTANCE hinst;
  UINT uFlags;
  LPARAM lParam;
};

constexpr UINT TTN_FIRST = 0u - 520u;
constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;

// ---- Menus ------------------------------------------------------------------

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreatePopupMenu();
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
// With TPM_RETURNCMD: the chosen item, or 0 when the menu was dismissed.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT *reserved_rect);
BOOL DestroyMenu(HMENU menu);

// ---- The save-file dialog -----------------------------------------------

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter; // pairs of zero-ended texts, a shown name and its patterns
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex; // from 1
  LPWSTR lpstrFile;   // in: the proposed name; out: the chosen path
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  void *lpfnHook;
  LPCWSTR lpTemplateName;
  void *pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};

// FALSE when the user cancelled, or the path does not fit nMaxFile.
BOOL GetSaveFileNameW(OPENFILENAMEW *file);

// The open-file dialog, on the same structure: an existing file only.
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
BOOL GetOpenFileNameW(OPENFILENAMEW *file);

// ---- Files dropped on a window ---------------------------------------------

// A window that accepts files gets WM_DROPFILES when the user drops some on
// it or on any of its controls (wparam: the drop, read with DragQueryFileW,
// released with DragFinish).
struct HDROP__;
using HDROP = HDROP__ *;
constexpr UINT WM_DROPFILES = 0x0233;
void DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF: how many files. Otherwise the path's length without
// its zero; with a buffer, the path copied, cut to size - 1 characters.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR file, UINT size);
void DragFinish(HDROP drop);

// ---- Keyboard accelerators and message filters ------------------------------

// A message as a loop takes it from the queue.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// A dialog's modal loop (and a message box's) shows each message to the
// thread's message filters first (code MSGF_DIALOGBOX, lparam: the MSG); a
// filter that answers nonzero has handled it, and the loop leaves it. Keys
// come as WM_KEYDOWN to the control with the focus.
struct HHOOK__;
using HHOOK = HHOOK__ *;
using HOOKPROC = LRESULT (*)(int code, WPARAM wparam, LPARAM lparam);
constexpr int WH_MSGFILTER = -1;
constexpr int MSGF_DIALOGBOX = 0;
HHOOK SetWindowsHookExW(int kind, HOOKPROC procedure, HINSTANCE module, DWORD thread);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the message on to the filters set before this one.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam);
DWORD GetCurrentThreadId();

// The dialog a control sits in (GA_ROOT); a dialog is its own.
constexpr UINT GA_ROOT = 2;
HWND GetAncestor(HWND window, UINT flags);

// Each control of a dialog, in template order, until the procedure returns FALSE.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM lparam);

// A dialog's font, as its template names it at the screen's resolution.
constexpr UINT WM_GETFONT = 0x0031;
// The window is now on a screen of another scale (its logical dots per inch
// changed, or its device pixel ratio): wparam holds the dots per inch the
// program draws at there in both words, 96 on the primary screen's scale, as
// the program always sees 96 there (GetDeviceCaps); lparam points to the
// RECT suggested for the window, in screen coordinates.
constexpr UINT WM_DPICHANGED = 0x02E0;

// Keys that stand for commands: a key down matching a row (its virtual key,
// with exactly the modifiers the row names) becomes WM_COMMAND to the window,
// with 1 as the notification code.
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
struct HACCEL__;
using HACCEL = HACCEL__ *;
HACCEL CreateAcceleratorTableW(ACCEL *rows, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Nonzero when the message was a key of the table, sent as a command.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG *message);

// ---- Documents --------------------------------------------------------------

constexpr int SW_SHOWNORMAL = 1;

// Opens a file with the desktop's handler for its type, or an address
// ("file:///…#section", "https://…") in the browser (the "open" verb only):
// a value above 32 when it was handed over, SE_ERR_NOASSOC when nothing
// could take it.
constexpr int SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, int show);

// ---- Clipboard and global memory -------------------------------------------

constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT GMEM_MOVEABLE = 0x0002;

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);

BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
// The clipboard owns the memory from then on.
HANDLE SetClipboardData(UINT format, HANDLE memory);
BOOL CloseClipboard();

// ---- Text ---------------------------------------------------------------------

constexpr UINT CP_UTF8 = 65001;

// With `wide_size` 0: the length needed, the ending zero included when
// `length` is -1.
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                        int wide_size);
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int length, LPSTR text, int size,
                        LPCSTR default_char, BOOL *used_default);
