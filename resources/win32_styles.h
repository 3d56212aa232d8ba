/* The Windows constants the resource script uses. No system header is
   available to the resource compiler here, so the script carries its own;
   the values are the platform's. The style bits are written once, beside the
   reader of templates, and named here as the script knows them. */
#ifndef ADSR555_WIN32_STYLES_H
#define ADSR555_WIN32_STYLES_H

#include "../resfile/window_style_bits.h"

#define LANG_ENGLISH 0x09
#define SUBLANG_ENGLISH_US 0x01

#define WS_POPUP STYLE_WS_POPUP
#define WS_CHILD STYLE_WS_CHILD
#define WS_VISIBLE STYLE_WS_VISIBLE
#define WS_CAPTION STYLE_WS_CAPTION
#define WS_BORDER STYLE_WS_BORDER
#define WS_SYSMENU STYLE_WS_SYSMENU
#define WS_VSCROLL STYLE_WS_VSCROLL
#define WS_HSCROLL STYLE_WS_HSCROLL
#define WS_GROUP STYLE_WS_GROUP
#define WS_TABSTOP STYLE_WS_TABSTOP
#define WS_EX_CLIENTEDGE STYLE_WS_EX_CLIENTEDGE

#define DS_SETFONT STYLE_DS_SETFONT
#define DS_CENTER STYLE_DS_CENTER

#define BS_PUSHBUTTON STYLE_BS_PUSHBUTTON
#define BS_DEFPUSHBUTTON STYLE_BS_DEFPUSHBUTTON
#define ES_LEFT STYLE_ES_LEFT
#define ES_MULTILINE STYLE_ES_MULTILINE
#define ES_AUTOHSCROLL STYLE_ES_AUTOHSCROLL
#define ES_READONLY STYLE_ES_READONLY
#define CBS_DROPDOWNLIST STYLE_CBS_DROPDOWNLIST
#define SS_LEFT STYLE_SS_LEFT
#define SS_ICON STYLE_SS_ICON
#define SS_BITMAP STYLE_SS_BITMAP
#define SS_NOTIFY STYLE_SS_NOTIFY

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
