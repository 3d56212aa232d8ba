#include "shell/user_guide.h"

#include "platform/browser_address.h"
#include "shell/wide_text.h"

#include <cstdio>
#include <system_error>

namespace {

struct GuideRow {
  GuideSection section;
  const char *anchor; // the id Python-Markdown gives the section's heading
};

// A section missing from this table gets the first row's anchor from guide_anchor.
constexpr GuideRow kGuideSections[] = {
    {GuideSection::main, "the-main-dialog"},
    {GuideSection::level2, "niveau-2"},
    {GuideSection::about, "heros-du-jour"},
    {GuideSection::parts, "pieces-normalisees"},
    {GuideSection::envelope, "courbe-de-lenveloppe"},
    {GuideSection::schematic, "schema-du-montage"},
    {GuideSection::breadboard, "plan-de-cablage"},
    {GuideSection::measure, "diagnostic-du-montage"},
};

// Where the guide may be, from the program's folder: beside it (the Windows
// zip), one up (a build tree inside the sources), where an installed program
// keeps its documentation. The README likewise, at "Using it".
constexpr const char *kGuidePlaces[] = {"docs/guide.html", "../docs/guide.html",
                                        "../share/doc/adsr555/guide.html"};
constexpr const char *kReadmePlaces[] = {"README.md", "../README.md",
                                         "../share/doc/adsr555/README.md"};
constexpr const char *kReadmeAnchor = "using-it";

// Tries the places in their listed order and resolves the first regular file through
// weakly_canonical, so steps such as "../" drop out of the address. A filesystem error while
// checking counts as not found, and nothing found gives nullopt.
template <std::size_t N>
std::optional<std::filesystem::path> first_found(const std::filesystem::path &folder,
                                                 const char *const (&places)[N]) {
  for (const char *place : places) {
    std::error_code error;
    const std::filesystem::path file = folder / std::filesystem::path(place);
    if (std::filesystem::is_regular_file(file, error)) {
      return std::filesystem::weakly_canonical(file, error);
    }
  }
  return std::nullopt;
}

// Every byte outside this set is escaped, including each byte of a multi-byte UTF-8 character: "é"
// (C3 A9) becomes %C3%A9.
bool kept_as_is(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '-' || c == '.' || c == '_' || c == '~' || c == ':';
}

std::filesystem::path program_folder() {
  wchar_t path[4096];
  // The call returns the number of characters written, so the string takes exactly those.
  const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
  return std::filesystem::path(std::wstring(path, length)).parent_path();
}

} // namespace

const char *guide_anchor(GuideSection section) {
  for (const GuideRow &row : kGuideSections) {
    if (row.section == section) {
      return row.anchor;
    }
  }
  return kGuideSections[0].anchor;
}

std::string file_address(const std::filesystem::path &file, const char *anchor) {
  const std::u8string utf8 = file.generic_u8string();
  // A Windows path ("C:/…") takes the slash a Unix one starts with.
  std::string address = utf8.starts_with(u8"/") ? "file://" : "file:///";
  for (const char8_t c : utf8) {
    if (kept_as_is(static_cast<unsigned char>(c))) {
      address += static_cast<char>(c);
    } else {
      char escaped[4];
      // Two uppercase hex digits per byte, so a space (0x20) gives %20. The buffer holds those
      // three characters and the terminator.
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned>(c));
      address += escaped;
    }
  }
  return address + "#" + anchor;
}

std::optional<GuidePage> guide_page(const std::filesystem::path &folder, GuideSection section) {
  if (const auto guide = first_found(folder, kGuidePlaces)) {
    return GuidePage{*guide, file_address(*guide, guide_anchor(section))};
  }
  // The README always opens at its one anchor, whichever section was asked for.
  if (const auto readme = first_found(folder, kReadmePlaces)) {
    return GuidePage{*readme, file_address(*readme, kReadmeAnchor)};
  }
  return std::nullopt;
}

void open_user_guide(HWND owner, GuideSection section) {
  // When neither file is found, nothing opens. The address is widened to UTF-16 for the wide call.
  if (const auto page = guide_page(program_folder(), section)) {
    open_in_browser(owner, widen(page->address).c_str(), page->file.wstring().c_str());
  }
}
