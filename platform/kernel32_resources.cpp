// The module handle, its file and the resource calls, over the program's
// embedded resource file, and LoadIconA over its icon groups.

#include "handles.h"
#include "module_resources.h"
#include "win32.h"
#include "win32_ui.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Resource handles are the entry's position in the file, plus one so that
// none is null; a loaded resource has the same number, with another tag.
constexpr UINT_PTR kLoadedTag = UINT_PTR(1) << 24;

const res::Entry *entry_of(UINT_PTR number) {
  const res::ResourceFile *file = program_resources();
  if (!file || number == 0 || number > file->entries().size()) {
    return nullptr;
  }
  return &file->entries()[number - 1];
}

UINT_PTR number_of(const res::Entry *entry) {
  return UINT_PTR(entry - program_resources()->entries().data()) + 1;
}

const res::Entry *entry_of(HRSRC resource) {
  return entry_of(reinterpret_cast<UINT_PTR>(resource));
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR module_name) { return module_name ? nullptr : program_module(); }

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!is_program_module(module) || !name || !type) {
    return nullptr;
  }
  const std::optional<res::Id> name_id = resource_id_from(name);
  const std::optional<res::Id> type_id = resource_id_from(type);
  if (!name_id || !type_id) {
    return nullptr;
  }
  const res::Entry *entry = find_program_resource(*type_id, *name_id);
  return entry ? reinterpret_cast<HRSRC>(number_of(entry)) : nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
  const res::Entry *entry = is_program_module(module) ? entry_of(resource) : nullptr;
  return entry ? DWORD(entry->data.size()) : 0;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const res::Entry *entry = is_program_module(module) ? entry_of(resource) : nullptr;
  return entry ? reinterpret_cast<HGLOBAL>(number_of(entry) | kLoadedTag) : nullptr;
}

LPVOID LockResource(HGLOBAL loaded) {
  const UINT_PTR value = reinterpret_cast<UINT_PTR>(loaded);
  if (!(value & kLoadedTag)) {
    return nullptr;
  }
  const res::Entry *entry = entry_of(value & ~kLoadedTag);
  // The bytes stay in the program image for the whole run; callers only read.
  return entry ? const_cast<std::uint8_t *>(entry->data.data()) : nullptr;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (!instance || !is_program_module(instance) || !name) {
    return nullptr;
  }
  const std::optional<res::Id> group = resource_id_from(name);
  if (!group || !find_program_resource(res::Id::of(kTypeGroupIcon), *group)) {
    return nullptr;
  }
  const QIcon icon = load_icon_group(*group);
  if (icon.isNull()) {
    return nullptr;
  }
  // Named groups share one key; the program names its icons by number.
  const std::uint32_t key = group->number ? *group->number : 0x10000u;
  return icon_handle_for(icon, key);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size) {
  if ((module && !is_program_module(module)) || !path || size == 0) {
    return 0;
  }
  const std::wstring file = QCoreApplication::applicationFilePath().toStdWString();
  const std::size_t written = std::min<std::size_t>(file.size(), size - 1);
  std::copy_n(file.begin(), written, path);
  path[written] = L'\0';
  return DWORD(written);
}
