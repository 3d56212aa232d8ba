/* The Windows constants the resource script uses. No system header is
   available to the resource compiler here, so the script carries its own;
   the values are the platform's. */
#ifndef ADSR555_WIN32_STYLES_H
#define ADSR555_WIN32_STYLES_H

#define LANG_ENGLISH 0x09
#define SUBLANG_ENGLISH_US 0x01

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_SYSMENU 0x00080000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_CLIENTEDGE 0x00000200L

#define DS_SETFONT 0x0040L
#define DS_CENTER 0x0800L

#define BS_PUSHBUTTON 0x0000L
#define BS_DEFPUSHBUTTON 0x0001L
#define ES_LEFT 0x0000L
#define ES_MULTILINE 0x0004L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define CBS_DROPDOWNLIST 0x0003L
#define SS_LEFT 0x0000L
#define SS_ICON 0x0003L
#define SS_BITMAP 0x000EL
#define SS_NOTIFY 0x0100L

#define DEFAULT_CHARSET 1
#define FW_DONTCARE 0

#define VS_FF_DEBUG 0x01L
#define VS_FF_PRERELEASE 0x02L
#define VS_FF_PATCHED 0x04L
#define VS_FF_INFOINFERRED 0x10L
#define VOS__WINDOWS32 0x4L
#define VFT_APP 0x1L
#define VFT2_UNKNOWN 0x0L

#endif
