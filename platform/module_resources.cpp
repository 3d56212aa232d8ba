#include "module_resources.h"

#include "resources/embedded.h"
#include "text_1252.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>

#include "qt_session.h"

#include <memory>

namespace {

// Any address of ours serves as the handle; it is never dereferenced.
char g_module_token;

struct ParsedResources {
  std::unique_ptr<res::ResourceFile> file;
  ParsedResources() {
    try {
      file = std::make_unique<res::ResourceFile>(embedded_resource_file());
    } catch (const res::FormatError &) {
      file.reset(); // every lookup then fails, as for a module without resources
    }
  }
};

void put_u16(QByteArray &bytes, std::uint16_t value) {
  bytes.append(char(value & 0xFF));
  bytes.append(char(value >> 8));
}
void put_u32(QByteArray &bytes, std::uint32_t value) {
  put_u16(bytes, std::uint16_t(value & 0xFFFF));
  put_u16(bytes, std::uint16_t(value >> 16));
}

QImage image_from(const QByteArray &bytes, const char *format) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, format);
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// One image of an icon: a PNG stream as it stands, or a DIB that the icon
// reader takes once it is framed as a one-image .ico file.
QImage icon_image(std::span<const std::uint8_t> data, const res::IconDirEntry &entry) {
  const QByteArray bytes(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
  static const QByteArray png_signature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.startsWith(png_signature)) {
    return image_from(bytes, "PNG");
  }
  QByteArray ico;
  put_u16(ico, 0);
  put_u16(ico, 1); // icons
  put_u16(ico, 1); // one image
  ico.append(char(entry.width >= 256 ? 0 : entry.width));
  ico.append(char(entry.height >= 256 ? 0 : entry.height));
  ico.append(char(entry.color_count));
  ico.append(char(0));
  put_u16(ico, entry.planes);
  put_u16(ico, entry.bit_count);
  put_u32(ico, std::uint32_t(bytes.size()));
  put_u32(ico, 6 + 16);
  ico += bytes;
  return image_from(ico, "ICO");
}

} // namespace

HMODULE program_module() { return reinterpret_cast<HMODULE>(&g_module_token); }

bool is_program_module(HMODULE module) { return module == nullptr || module == program_module(); }

const res::ResourceFile *program_resources() {
  static const ParsedResources parsed;
  return parsed.file.get();
}

std::optional<res::Id> resource_id_from(LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    const auto number = static_cast<std::uint16_t>(reinterpret_cast<UINT_PTR>(name));
    if (number == 0) {
      return std::nullopt;
    }
    return res::Id::of(number);
  }
  const QByteArray text(name);
  if (text.startsWith('#')) {
    bool ok = false;
    const uint number = text.mid(1).toUInt(&ok, 10);
    if (!ok || number == 0 || number > 0xFFFF) {
      return std::nullopt;
    }
    return res::Id::of(static_cast<std::uint16_t>(number));
  }
  if (text.isEmpty()) {
    return std::nullopt;
  }
  const QString unicode = from_1252(text);
  return res::Id::of(std::u16string(reinterpret_cast<const char16_t *>(unicode.utf16()),
                                    std::size_t(unicode.size())));
}

const res::Entry *find_program_resource(const res::Id &type, const res::Id &name) {
  const res::ResourceFile *file = program_resources();
  if (!file) {
    return nullptr;
  }
  if (const res::Entry *entry = file->find(type, name, kLanguageEnglishUs)) {
    return entry;
  }
  if (const res::Entry *entry = file->find(type, name, 0)) {
    return entry;
  }
  for (const res::Entry &entry : file->entries()) {
    if (file->find(type, name, entry.language) == &entry) {
      return &entry;
    }
  }
  return nullptr;
}

std::optional<res::DialogTemplate> load_dialog_template(const res::Id &name) {
  const res::Entry *entry = find_program_resource(res::Id::of(kTypeDialog), name);
  if (!entry) {
    return std::nullopt;
  }
  try {
    return res::decode_dialog_template(entry->data);
  } catch (const res::FormatError &) {
    return std::nullopt;
  }
}

QImage load_bitmap(const res::Id &name) {
  const res::Entry *entry = find_program_resource(res::Id::of(kTypeBitmap), name);
  if (!entry || entry->data.size() < 40) {
    return {};
  }
  // A bitmap resource is a BMP file without its 14-byte file header; the
  // header only tells where the pixels start, after the info header and the
  // colour table.
  const auto &data = entry->data;
  const std::uint32_t header_size =
      data[0] | data[1] << 8 | data[2] << 16 | std::uint32_t(data[3]) << 24;
  const std::uint16_t bit_count = std::uint16_t(data[14] | data[15] << 8);
  const std::uint32_t compression =
      data[16] | data[17] << 8 | data[18] << 16 | std::uint32_t(data[19]) << 24;
  std::uint32_t colors_used =
      data[32] | data[33] << 8 | data[34] << 16 | std::uint32_t(data[35]) << 24;
  if (colors_used == 0 && bit_count <= 8) {
    colors_used = 1u << bit_count;
  }
  const std::uint32_t masks = (compression == 3 && header_size == 40) ? 12 : 0; // BI_BITFIELDS
  const std::uint32_t pixels_offset = 14 + header_size + masks + 4 * colors_used;
  QByteArray file;
  file.append("BM", 2);
  put_u32(file, std::uint32_t(14 + data.size()));
  put_u32(file, 0);
  put_u32(file, pixels_offset);
  file.append(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
  return image_from(file, "BMP");
}

QIcon load_icon_group(const res::Id &name) {
  const res::Entry *group = find_program_resource(res::Id::of(kTypeGroupIcon), name);
  if (!group) {
    return {};
  }
  std::vector<res::IconDirEntry> images;
  try {
    images = res::decode_icon_group(group->data);
  } catch (const res::FormatError &) {
    return {};
  }
  ensure_qt_session(); // pixmaps need the application
  QIcon icon;
  for (const res::IconDirEntry &image : images) {
    const res::Entry *entry = find_program_resource(res::Id::of(kTypeIcon), res::Id::of(image.id));
    if (!entry) {
      continue;
    }
    const QImage picture = icon_image(entry->data, image);
    if (!picture.isNull()) {
      icon.addPixmap(QPixmap::fromImage(picture));
    }
  }
  return icon;
}
