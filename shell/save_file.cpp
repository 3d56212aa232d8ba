#include "shell/save_file.h"

#include "files/whole_files.h"
#include "platform/win32_ui.h"
#include "shell/wide_text.h"

#include <cwchar>
#include <filesystem>
#include <system_error>

namespace {

constexpr DWORD kLongestPath = 4096;
constexpr const char *kFailedCaption = "Raté !";

// The reasons a student may meet, in the program's words.
struct Reason {
  std::errc code;
  const char *words;
};
constexpr Reason kReasons[] = {
    {std::errc::no_space_on_device, "le disque est plein"},
    {std::errc::file_too_large, "le fichier est trop gros pour cet endroit"},
    {std::errc::permission_denied, "tu n'as pas le droit d'écrire là"},
    {std::errc::operation_not_permitted, "tu n'as pas le droit d'écrire là"},
    {std::errc::read_only_file_system, "ce disque est en lecture seule"},
    {std::errc::no_such_file_or_directory, "ce dossier n'existe pas"},
    {std::errc::not_a_directory, "ce dossier n'existe pas"},
    {std::errc::is_a_directory, "c'est un dossier, pas un fichier"},
    {std::errc::filename_too_long, "le nom est trop long"},
};

std::string reason_of(std::error_code error) {
  for (const Reason &reason : kReasons) {
    if (error == reason.code) {
      return reason.words;
    }
  }
  return "le système refuse (" + error.message() + ")";
}

} // namespace

std::filesystem::path path_of(const std::string &path_utf8) {
  return std::filesystem::path(std::u8string(path_utf8.begin(), path_utf8.end()));
}

std::string first_dropped_path(HDROP drop) {
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  std::wstring path(std::size_t(length) + 1, L'\0');
  const UINT copied = length ? DragQueryFileW(drop, 0, path.data(), length + 1) : 0;
  DragFinish(drop);
  path.resize(copied);
  return utf8_of(path);
}

std::string file_name_of(const std::string &path_utf8) {
  const std::u8string name = path_of(path_utf8).filename().u8string();
  return std::string(name.begin(), name.end());
}

std::span<const std::uint8_t> bytes_of(const std::string &text) {
  return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

namespace {
// The dialogs' list of types: each name and its patterns, zero-ended, then
// an empty text.
std::wstring filter_of(std::span<const FileType> types) {
  std::wstring filter;
  for (const FileType &type : types) {
    filter += type.name;
    filter.push_back(L'\0');
    filter += type.pattern;
    filter.push_back(L'\0');
  }
  filter.push_back(L'\0');
  return filter;
}

// What the open and the save dialogs are both asked: the owner, the types
// (the first chosen), the name's buffer and the title; the folder left as it was.
OPENFILENAMEW file_request(HWND dialog, const wchar_t *title, const std::wstring &filter,
                           std::wstring &file, DWORD flags) {
  OPENFILENAMEW asked{};
  asked.lStructSize = sizeof asked;
  asked.hwndOwner = dialog;
  asked.lpstrFilter = filter.c_str();
  asked.nFilterIndex = 1;
  asked.lpstrFile = file.data();
  asked.nMaxFile = kLongestPath;
  asked.lpstrTitle = title;
  asked.Flags = flags | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  return asked;
}
} // namespace

std::optional<std::string> ask_open_path(HWND dialog, const wchar_t *title,
                                         std::span<const FileType> types) {
  const std::wstring filter = filter_of(types);
  std::wstring file(kLongestPath, L'\0');
  OPENFILENAMEW asked = file_request(dialog, title, filter, file, OFN_FILEMUSTEXIST);
  if (!GetOpenFileNameW(&asked)) {
    return std::nullopt;
  }
  return utf8_of(file.c_str());
}

std::optional<SaveChoice> ask_save_path(HWND dialog, const wchar_t *title,
                                        const wchar_t *proposed_name,
                                        std::span<const FileType> types) {
  const std::wstring filter = filter_of(types);
  std::wstring file(kLongestPath, L'\0');
  file.replace(0, std::wcslen(proposed_name), proposed_name);

  OPENFILENAMEW asked = file_request(dialog, title, filter, file, OFN_OVERWRITEPROMPT);
  asked.lpstrDefExt = types.empty() ? nullptr : types.front().pattern + 2; // after "*."
  if (!GetSaveFileNameW(&asked)) {
    return std::nullopt;
  }
  const int type = asked.nFilterIndex >= 1 ? int(asked.nFilterIndex) - 1 : 0;
  return SaveChoice{utf8_of(file.c_str()), type};
}

std::optional<std::string> save_whole_file(const std::string &path_utf8,
                                           std::span<const std::uint8_t> bytes) {
  const std::error_code error =
      write_whole_file(path_utf8, {reinterpret_cast<const char *>(bytes.data()), bytes.size()});
  if (!error) {
    return std::nullopt;
  }
  return reason_of(error);
}

bool save_or_say_why(HWND dialog, const std::string &path_utf8,
                     std::span<const std::uint8_t> bytes) {
  const std::optional<std::string> reason = save_whole_file(path_utf8, bytes);
  if (!reason) {
    return true;
  }
  const std::string name = file_name_of(path_utf8);
  const std::string text = "Impossible d'enregistrer « " + name + " » : " + *reason +
                           ".\nRien n'a été écrit : aucun fichier à moitié fini ne traîne.";
  MessageBoxA(dialog, ansi_of(text).c_str(), ansi_of(kFailedCaption).c_str(), MB_OK);
  return false;
}
