#pragma once

// Window, dialog and control style bits that the templates carry.

#include <cstdint>

namespace style {

constexpr std::uint32_t kPopup = 0x80000000;
constexpr std::uint32_t kChild = 0x40000000;
constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kDisabled = 0x08000000;
constexpr std::uint32_t kCaption = 0x00C00000; // border and dialog frame together
constexpr std::uint32_t kBorder = 0x00800000;
constexpr std::uint32_t kDialogFrame = 0x00400000;
constexpr std::uint32_t kSystemMenu = 0x00080000;
constexpr std::uint32_t kTabStop = 0x00010000;

constexpr std::uint32_t kDsSetFont = 0x40;
constexpr std::uint32_t kDsModalFrame = 0x80;
constexpr std::uint32_t kDsCenter = 0x800;

constexpr std::uint32_t kExClientEdge = 0x200;

constexpr std::uint32_t kButtonTypeMask = 0x0F;
constexpr std::uint32_t kBsDefPushButton = 0x01;

constexpr std::uint32_t kStaticTypeMask = 0x1F;
constexpr std::uint32_t kSsLeft = 0x00;
constexpr std::uint32_t kSsCenter = 0x01;
constexpr std::uint32_t kSsRight = 0x02;
constexpr std::uint32_t kSsIcon = 0x03;
constexpr std::uint32_t kSsBitmap = 0x0E;
constexpr std::uint32_t kSsNotify = 0x100;

constexpr std::uint32_t kVScroll = 0x00200000;
constexpr std::uint32_t kHScroll = 0x00100000;

constexpr std::uint32_t kEsCenter = 0x01;
constexpr std::uint32_t kEsRight = 0x02;
constexpr std::uint32_t kEsMultiLine = 0x04;
constexpr std::uint32_t kEsPassword = 0x20;
constexpr std::uint32_t kEsAutoHScroll = 0x80;
constexpr std::uint32_t kEsReadOnly = 0x800;

// Predefined window classes, by number or by name.
constexpr std::uint16_t kClassButton = 0x80;
constexpr std::uint16_t kClassEdit = 0x81;
constexpr std::uint16_t kClassStatic = 0x82;
constexpr std::uint16_t kClassComboBox = 0x85;

} // namespace style
