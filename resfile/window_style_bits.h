/* The style bits of windows, dialogs and controls, as dialog templates carry
   them: each value written once, for both of its readers. The resource
   script takes them under the system's names (WS_CHILD...) through
   resources/win32_styles.h; the C++ reader of templates takes them as typed
   constants through window_styles.h. The STYLE_ prefix keeps these macros
   clear of the system's names, which the platform layer and the Windows
   headers declare in their own way. Plain C preprocessor: the resource
   compiler reads this file too. */
#ifndef ADSR555_WINDOW_STYLE_BITS_H
#define ADSR555_WINDOW_STYLE_BITS_H

#define STYLE_WS_POPUP 0x80000000L
#define STYLE_WS_CHILD 0x40000000L
#define STYLE_WS_VISIBLE 0x10000000L
#define STYLE_WS_DISABLED 0x08000000L
#define STYLE_WS_CAPTION 0x00C00000L /* border and dialog frame together */
#define STYLE_WS_BORDER 0x00800000L
#define STYLE_WS_DLGFRAME 0x00400000L
#define STYLE_WS_VSCROLL 0x00200000L
#define STYLE_WS_HSCROLL 0x00100000L
#define STYLE_WS_SYSMENU 0x00080000L
#define STYLE_WS_THICKFRAME 0x00040000L /* a frame the user drags to size the window */
#define STYLE_WS_GROUP 0x00020000L
#define STYLE_WS_TABSTOP 0x00010000L
#define STYLE_WS_MAXIMIZEBOX 0x00010000L /* the same bit, on a window with a caption */
#define STYLE_WS_EX_CLIENTEDGE 0x00000200L

#define STYLE_DS_SETFONT 0x0040L
#define STYLE_DS_MODALFRAME 0x0080L
#define STYLE_DS_CENTER 0x0800L

#define STYLE_BS_TYPEMASK 0x000FL
#define STYLE_BS_PUSHBUTTON 0x0000L
#define STYLE_BS_DEFPUSHBUTTON 0x0001L

#define STYLE_ES_LEFT 0x0000L
#define STYLE_ES_CENTER 0x0001L
#define STYLE_ES_RIGHT 0x0002L
#define STYLE_ES_MULTILINE 0x0004L
#define STYLE_ES_PASSWORD 0x0020L
#define STYLE_ES_AUTOHSCROLL 0x0080L
#define STYLE_ES_READONLY 0x0800L

#define STYLE_CBS_DROPDOWNLIST 0x0003L

#define STYLE_SS_TYPEMASK 0x001FL
#define STYLE_SS_LEFT 0x0000L
#define STYLE_SS_CENTER 0x0001L
#define STYLE_SS_RIGHT 0x0002L
#define STYLE_SS_ICON 0x0003L
#define STYLE_SS_BITMAP 0x000EL
#define STYLE_SS_NOTIFY 0x0100L

#define STYLE_LVS_REPORT 0x0001L
#define STYLE_LVS_SINGLESEL 0x0004L
#define STYLE_LVS_SHOWSELALWAYS 0x0008L
#define STYLE_LVS_NOSORTHEADER 0x8000L

#endif
