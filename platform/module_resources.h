#pragma once

// The program's own module: its embedded resource file, found and decoded on
// demand. The module handle is a token meaning "this program's resources".

#include "resfile/dialog_template.h"
#include "resfile/resource_file.h"
#include "win32.h"

#include <QIcon>
#include <QImage>

#include <optional>

// Resource types by number.
constexpr std::uint16_t kTypeIcon = 3;
constexpr std::uint16_t kTypeBitmap = 2;
constexpr std::uint16_t kTypeDialog = 5;
constexpr std::uint16_t kTypeGroupIcon = 14;

// The user's language, under which every resource of the program is stored.
constexpr std::uint16_t kLanguageEnglishUs = 1033;

HMODULE program_module();
// NULL stands for the program itself, as for the calls that find resources.
bool is_program_module(HMODULE module);

// The program's resource file; nullptr when its bytes do not parse.
const res::ResourceFile *program_resources();

// A resource name or type as the "A" calls give it: a number made with
// MAKEINTRESOURCEA, "#123", or a name.
std::optional<res::Id> resource_id_from(LPCSTR name);

// The entry of that type and name, preferring the user's language, then the
// neutral one, then any.
const res::Entry *find_program_resource(const res::Id &type, const res::Id &name);

std::optional<res::DialogTemplate> load_dialog_template(const res::Id &name);
// A bitmap resource (a DIB without file header) as an image; null if none.
QImage load_bitmap(const res::Id &name);
// Every image of an icon group; null if none.
QIcon load_icon_group(const res::Id &name);
