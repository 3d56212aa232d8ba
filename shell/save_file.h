#pragma once

// Saving what a dialog shows: the user picks the file, the program writes it
// whole or not at all, and says so in French when it cannot.

#include "platform/win32_ui.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A path the dialogs give (UTF-8) as the file system takes it, and the
// file's name alone as the user knows it.
std::filesystem::path path_of(const std::string &path_utf8);
std::string file_name_of(const std::string &path_utf8);

// The first of the files dropped on a window, as a path (UTF-8); empty when
// none. The drop is done with.
std::string first_dropped_path(HDROP drop);

struct SaveChoice {
  std::string path_utf8;
  int type; // the index of the chosen file type, from 0
};

struct FileType {
  const wchar_t *name;    // "Image SVG (*.svg)"
  const wchar_t *pattern; // "*.svg"
};

// The open-file dialog, owned by `dialog`: an existing file's path (UTF-8),
// nothing when cancelled.
std::optional<std::string> ask_open_path(HWND dialog, const wchar_t *title,
                                         std::span<const FileType> types);

// The save-file dialog, owned by `dialog`; nothing when cancelled.
std::optional<SaveChoice> ask_save_path(HWND dialog, const wchar_t *title,
                                        const wchar_t *proposed_name,
                                        std::span<const FileType> types);

// The bytes go to a temporary file beside the path, flushed and renamed over it
// once complete (files/whole_files.h); on failure the reason, in French.
std::optional<std::string> save_whole_file(const std::string &path_utf8,
                                           std::span<const std::uint8_t> bytes);

// save_whole_file, with a message box owned by the dialog when it fails.
bool save_or_say_why(HWND dialog, const std::string &path_utf8,
                     std::span<const std::uint8_t> bytes);

std::span<const std::uint8_t> bytes_of(const std::string &text);
