/*
 * One ByteReader walks the template front to back: the fixed header, the menu, class and title,
 * the font block only when the style asks for it, then count controls, each starting at a
 * four-byte boundary counted from the template's first byte. The icon group is a six-byte header
 * followed by fixed 14-byte entries. Every shortfall surfaces as a FormatError from the reader,
 * and nothing is returned half-decoded.
 */
#include "resfile/dialog_template.h"

#include "resfile/byte_reader.h"

namespace res {

namespace {

constexpr std::uint32_t kDsSetFont = 0x40; // also part of DS_SHELLFONT
constexpr std::uint16_t kIconGroupType = 1;
constexpr std::size_t kIconGroupEntrySize = 14;

DialogItem read_item(ByteReader &in) {
  in.align4();
  DialogItem item;
  item.help_id = in.u32("control help id");
  item.ex_style = in.u32("control extended style");
  item.style = in.u32("control style");
  item.x = in.i16("control x");
  item.y = in.i16("control y");
  item.cx = in.i16("control width");
  item.cy = in.i16("control height");
  item.id = in.i32("control number");
  item.window_class = in.id("control class");
  item.text = in.id("control text");
  std::uint16_t extra = in.u16("control creation data size");
  // The creation data is copied into the item, so unlike a resource Entry it does not point back
  // into the bytes.
  auto data = in.take(extra, "control creation data");
  item.creation_data.assign(data.begin(), data.end());
  return item;
}

} // namespace

DialogTemplate decode_dialog_template(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes, "dialog template");
  DialogTemplate dialog;
  dialog.version = in.u16("version");
  dialog.signature = in.u16("signature");
  // Only the extended form is decoded: version 1 and signature 0xFFFF. This error is thrown
  // directly, so its message carries the two values but no offset.
  if (dialog.version != 1 || dialog.signature != 0xFFFF) {
    throw FormatError("dialog template: not an extended template (version " +
                      std::to_string(dialog.version) + ", signature " +
                      std::to_string(dialog.signature) + ")");
  }
  dialog.help_id = in.u32("help id");
  dialog.ex_style = in.u32("extended style");
  dialog.style = in.u32("style");
  std::uint16_t count = in.u16("control count");
  dialog.x = in.i16("x");
  dialog.y = in.i16("y");
  dialog.cx = in.i16("width");
  dialog.cy = in.i16("height");
  dialog.menu = in.id("menu");
  dialog.window_class = in.id("window class");
  dialog.title = in.string16("title");
  // Without the flag the font fields keep their zero defaults and typeface stays empty.
  if (dialog.style & kDsSetFont) {
    dialog.point_size = in.u16("font size");
    dialog.weight = in.u16("font weight");
    dialog.italic = in.u8("font italic flag");
    dialog.charset = in.u8("font character set");
    dialog.typeface = in.string16("font typeface");
  }
  // Each control takes at least 26 bytes, so a count the bytes cannot hold is
  // refused before anything is reserved for it.
  if (count > in.remaining() / 26) {
    in.fail("control count " + std::to_string(count) + " larger than the template");
  }
  dialog.items.reserve(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    dialog.items.push_back(read_item(in));
  }
  return dialog;
}

std::vector<IconDirEntry> decode_icon_group(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes, "icon group");
  std::uint16_t reserved = in.u16("reserved word");
  std::uint16_t type = in.u16("type");
  if (reserved != 0 || type != kIconGroupType) {
    in.fail("not an icon group directory");
  }
  std::uint16_t count = in.u16("image count");
  // Three images, for example, need 42 bytes after the six-byte header; fewer throws before the
  // vector is sized.
  if (count > in.remaining() / kIconGroupEntrySize) {
    in.fail("image count " + std::to_string(count) + " larger than the directory");
  }
  std::vector<IconDirEntry> entries(count);
  for (auto &entry : entries) {
    std::uint8_t width = in.u8("image width");
    std::uint8_t height = in.u8("image height");
    // A byte holds at most 255, so the directory writes 256 as 0.
    entry.width = width == 0 ? 256 : width;
    entry.height = height == 0 ? 256 : height;
    entry.color_count = in.u8("colour count");
    // Read only to step over it; its value is not checked.
    in.u8("reserved byte");
    entry.planes = in.u16("planes");
    entry.bit_count = in.u16("bits per pixel");
    entry.bytes_in_res = in.u32("image size");
    entry.id = in.u16("image number");
  }
  return entries;
}

} // namespace res
