#pragma once

// The Win32 dialog, message-box and resource calls that the program is written
// against, with the types and numbers they need. The layer behind them runs on
// Qt; nothing of Qt shows here. The "A" calls speak 8-bit Windows-1252 text.

#include <cstdint>

// Opaque handles.
struct HWND__;
struct HINSTANCE__;
struct HICON__;
struct HRSRC__;
struct HGLOBAL__;
using HWND = HWND__ *;
using HINSTANCE = HINSTANCE__ *;
using HMODULE = HINSTANCE;
using HICON = HICON__ *;
using HRSRC = HRSRC__ *;
using HGLOBAL = HGLOBAL__ *;

using BOOL = int;
using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using LPSTR = char *;
using LPCSTR = const char *;
using LPVOID = void *;

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

constexpr WORD LOWORD(UINT_PTR value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(UINT_PTR value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
// A resource number in the place of a resource name.
inline LPCSTR MAKEINTRESOURCEA(WORD number) {
  return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(number));
}
constexpr bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0; }

// Messages.
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_USER = 0x0400;
// Sent to a dialog after the user has edited one of its fields (wparam: the
// field's control); the dialog's own message, the first after WM_USER.
constexpr UINT WM_FIELD_EDITED = WM_USER;
// The first message number a program may give its own windows' messages.
constexpr UINT WM_APP = 0x8000;

// Command and notification codes.
constexpr WORD IDOK = 1;
constexpr WORD IDCANCEL = 2;
constexpr WORD BN_CLICKED = 0;
constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

constexpr WPARAM HTCAPTION = 2;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;
constexpr UINT MB_OK = 0x0000;

// USER32
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_param);
BOOL EndDialog(HWND dialog, INT_PTR result);
UINT GetDlgItemTextA(HWND dialog, int control, LPSTR buffer, int size);
BOOL SetDlgItemTextA(HWND dialog, int control, LPCSTR text);
BOOL SetWindowTextA(HWND window, LPCSTR text);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);

// KERNEL32
HMODULE GetModuleHandleA(LPCSTR module_name);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL loaded);
