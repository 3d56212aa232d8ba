#pragma once

// Decodes an extended dialog template (DLGTEMPLATEEX) and an icon group
// directory (GRPICONDIR) from resource bytes into plain descriptions.
// Malformed or truncated bytes throw res::FormatError; nothing is read out of
// bounds.

#include "resfile/resource_file.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace res {

struct DialogItem {
  std::uint32_t help_id = 0;
  std::uint32_t ex_style = 0;
  std::uint32_t style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
  std::int32_t id = 0;                       // -1 for labels and the icon
  Id window_class; // number: 0x80 button, 0x81 edit, 0x82 static...; or a name such as u"BUTTON"
  Id text;         // number: a resource number (bitmap, icon group)
  std::vector<std::uint8_t> creation_data;
};

struct DialogTemplate {
  std::uint16_t version = 0;   // 1
  std::uint16_t signature = 0; // 0xFFFF
  std::uint32_t help_id = 0;
  std::uint32_t ex_style = 0;
  std::uint32_t style = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0; // dialog units
  Id menu;
  Id window_class;
  std::u16string title;
  // Present when style has DS_SETFONT (0x40).
  std::uint16_t point_size = 0;
  std::uint16_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t charset = 0;
  std::u16string typeface;
  std::vector<DialogItem> items; // in template order
};

DialogTemplate decode_dialog_template(std::span<const std::uint8_t> bytes);

// One entry of an icon group directory (GRPICONDIRENTRY).
struct IconDirEntry {
  std::uint16_t width = 0, height = 0; // a 0 in the directory is decoded as 256
  std::uint8_t color_count = 0;
  std::uint16_t planes = 0;
  std::uint16_t bit_count = 0;
  std::uint32_t bytes_in_res = 0;
  std::uint16_t id = 0; // the RT_ICON resource holding the image
};

std::vector<IconDirEntry> decode_icon_group(std::span<const std::uint8_t> bytes);

} // namespace res
