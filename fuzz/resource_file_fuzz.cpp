// The resource reader and the dialog-template and icon-group decoders on any
// bytes: they either describe what they read or refuse it with FormatError,
// without reading outside the bytes. The first byte chooses what the rest is:
// 0 a whole resource file, 1 a dialog template, 2 an icon group directory.
// A resource file's dialogs and icon groups are decoded too.
#include "resfile/dialog_template.h"
#include "resfile/resource_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr std::uint16_t kDialogType = 5;
constexpr std::uint16_t kIconGroupType = 14;

// Each piece is decoded from a copy of exactly its size, so that a read past
// its end is caught even inside a larger file.
template <typename Decode> void decode_alone(std::span<const std::uint8_t> bytes, Decode decode) {
  const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  try {
    decode(std::span<const std::uint8_t>(copy));
  } catch (const res::FormatError &) {
  }
}

void read_file(std::span<const std::uint8_t> bytes) {
  const res::ResourceFile file(bytes);
  for (const res::Entry &entry : file.entries()) {
    if (entry.type.number == kDialogType) {
      decode_alone(entry.data, res::decode_dialog_template);
    } else if (entry.type.number == kIconGroupType) {
      decode_alone(entry.data, res::decode_icon_group);
    }
    file.find(entry.type, entry.name, entry.language);
  }
  file.find(res::Id::of(u"RC_DATA"), res::Id::of(std::uint16_t{138}), 1033);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 3) {
  case 0:
    decode_alone(rest, read_file);
    break;
  case 1:
    decode_alone(rest, res::decode_dialog_template);
    break;
  case 2:
    decode_alone(rest, res::decode_icon_group);
    break;
  }
  return 0;
}
