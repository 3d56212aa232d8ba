/*
 * Each constant restates a STYLE_ macro as std::uint32_t, for comparisons against template style
 * words; the class numbers at the end have no macro behind them.
 */
#pragma once

// Window, dialog and control style bits that the templates carry, as typed
// constants over the values that the resource script reads too.

#include "resfile/window_style_bits.h"

#include <cstdint>

namespace style {

constexpr std::uint32_t kPopup = STYLE_WS_POPUP;
constexpr std::uint32_t kChild = STYLE_WS_CHILD;
constexpr std::uint32_t kVisible = STYLE_WS_VISIBLE;
constexpr std::uint32_t kDisabled = STYLE_WS_DISABLED;
// Either bit alone makes style & kCaption nonzero; a full caption is (style & kCaption) ==
// kCaption.
constexpr std::uint32_t kCaption = STYLE_WS_CAPTION; // border and dialog frame together
constexpr std::uint32_t kBorder = STYLE_WS_BORDER;
constexpr std::uint32_t kDialogFrame = STYLE_WS_DLGFRAME;
constexpr std::uint32_t kSystemMenu = STYLE_WS_SYSMENU;
constexpr std::uint32_t kThickFrame = STYLE_WS_THICKFRAME;
constexpr std::uint32_t kTabStop = STYLE_WS_TABSTOP;
// Equal to kTabStop, so one test answers both; the window tested decides which.
constexpr std::uint32_t kMaximizeBox = STYLE_WS_MAXIMIZEBOX;

constexpr std::uint32_t kDsSetFont = STYLE_DS_SETFONT;
constexpr std::uint32_t kDsModalFrame = STYLE_DS_MODALFRAME;
constexpr std::uint32_t kDsCenter = STYLE_DS_CENTER;

constexpr std::uint32_t kExClientEdge = STYLE_WS_EX_CLIENTEDGE;

// A button's type is the low four bits compared whole: 0x50010001 & 0xF is 1, a default push
// button.
constexpr std::uint32_t kButtonTypeMask = STYLE_BS_TYPEMASK;
constexpr std::uint32_t kBsDefPushButton = STYLE_BS_DEFPUSHBUTTON;

// Compare masked values: kSsBitmap 0x0E shares bits with kSsIcon 0x03, and kSsLeft is 0, so bit
// tests cannot tell them apart.
constexpr std::uint32_t kStaticTypeMask = STYLE_SS_TYPEMASK;
constexpr std::uint32_t kSsLeft = STYLE_SS_LEFT;
constexpr std::uint32_t kSsCenter = STYLE_SS_CENTER;
constexpr std::uint32_t kSsRight = STYLE_SS_RIGHT;
constexpr std::uint32_t kSsIcon = STYLE_SS_ICON;
constexpr std::uint32_t kSsBitmap = STYLE_SS_BITMAP;
constexpr std::uint32_t kSsNotify = STYLE_SS_NOTIFY;

constexpr std::uint32_t kVScroll = STYLE_WS_VSCROLL;
constexpr std::uint32_t kHScroll = STYLE_WS_HSCROLL;

constexpr std::uint32_t kEsCenter = STYLE_ES_CENTER;
constexpr std::uint32_t kEsRight = STYLE_ES_RIGHT;
constexpr std::uint32_t kEsMultiLine = STYLE_ES_MULTILINE;
constexpr std::uint32_t kEsPassword = STYLE_ES_PASSWORD;
constexpr std::uint32_t kEsAutoHScroll = STYLE_ES_AUTOHSCROLL;
constexpr std::uint32_t kEsReadOnly = STYLE_ES_READONLY;

constexpr std::uint32_t kLvsSingleSel = STYLE_LVS_SINGLESEL;
constexpr std::uint32_t kLvsNoSortHeader = STYLE_LVS_NOSORTHEADER;

// Predefined window classes, by number or by name.
constexpr std::uint16_t kClassButton = 0x80;
// Matched against a template field's number; a class given by name carries none and matches none
// of these.
constexpr std::uint16_t kClassEdit = 0x81;
constexpr std::uint16_t kClassStatic = 0x82;
constexpr std::uint16_t kClassComboBox = 0x85;

} // namespace style
