#pragma once

// Help: F1 in a window (WM_HELP) opens the user guide in the browser at that
// window's section. The guide is docs/guide.html, made from
// docs/user-guide.md (tools/user_guide_html.py), found beside the program;
// without it, the README's "Using it".

#include "platform/win32_ui.h"

#include <filesystem>
#include <optional>
#include <string>

enum class GuideSection { main, level2, about, parts, envelope, schematic, breadboard, measure };

// The section's id in the guide's page: "pieces-normalisees".
const char *guide_anchor(GuideSection section);

// The address the browser is given for a file and a section: "file:///…#…",
// the path's bytes beyond letters, digits and "/-._~:" written as %XX.
std::string file_address(const std::filesystem::path &file, const char *anchor);

// The window's section in the guide found from the program's folder, else
// the README's "Using it"; nothing when neither is there.
struct GuidePage {
  std::filesystem::path file;
  std::string address; // the file's, with the section
};
std::optional<GuidePage> guide_page(const std::filesystem::path &program_folder,
                                    GuideSection section);

// Gives the browser the window's section (the guide alone, at its top, when
// the browser cannot be named).
void open_user_guide(HWND owner, GuideSection section);
