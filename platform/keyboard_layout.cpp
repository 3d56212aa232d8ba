// MapVirtualKeyW from scan codes to virtual keys and from virtual keys to the
// characters they type, on the keyboard layout in use, through libxkbcommon:
// Qt has no public call for what a key types. On X11 the layout is the one
// the server names in its root window's _XKB_RULES_NAMES (as setxkbmap sets
// it); elsewhere (Wayland, no display) libxkbcommon's default, from
// XKB_DEFAULT_LAYOUT and its fellows, else "us".

#include "keyboard_layout.h"
#include "win32_ui.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

// Qt's X and Wayland key codes are the kernel's plus 8, and the kernel numbers
// the main block's keys as their set-1 scan codes (key_messages.cpp).
constexpr xkb_keycode_t kKernelKeyOffset = 8;

// The virtual keys of the keys that type neither a letter nor a digit, by
// their place on the keyboard, as the system numbers them on every layout.
struct OemKey {
  UINT scan_code;
  UINT virtual_key;
};
constexpr OemKey kOemKeys[] = {
    {0x0C, 0xBD}, {0x0D, 0xBB}, {0x1A, 0xDB}, {0x1B, 0xDD}, {0x27, 0xBA}, {0x28, 0xDE},
    {0x29, 0xC0}, {0x2B, 0xDC}, {0x33, 0xBC}, {0x34, 0xBE}, {0x35, 0xBF}, {0x56, 0xE2},
};

struct RuleNames {
  std::string rules, model, layout, variant, options;
};

// The names the X server keeps on its root window, if there is one.
std::optional<RuleNames> server_names() {
  auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
  if (!connection) {
    return std::nullopt;
  }
  const char kName[] = "_XKB_RULES_NAMES";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName),
                            nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) {
    return std::nullopt;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(
          connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_STRING, 0, 1024),
          nullptr),
      &std::free);
  if (!property || property->format != 8) {
    return std::nullopt;
  }
  // Five strings one after the other, each ended by a NUL.
  const char *value = static_cast<const char *>(xcb_get_property_value(property.get()));
  const int length = xcb_get_property_value_length(property.get());
  std::string fields[5];
  for (int i = 0, field = 0; i < length && field < 5; ++i) {
    if (value[i]) {
      fields[field] += value[i];
    } else {
      ++field;
    }
  }
  return RuleNames{fields[0], fields[1], fields[2], fields[3], fields[4]};
}

const char *or_null(const std::string &text) { return text.empty() ? nullptr : text.c_str(); }

struct Keymap {
  std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{nullptr, xkb_context_unref};
  std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, xkb_keymap_unref};
};

std::optional<std::string> &chosen_layout() {
  static std::optional<std::string> layout;
  return layout;
}

// Made once, or again when the tests name another layout.
const xkb_keymap *keymap() {
  static Keymap made;
  static std::optional<std::string> made_for = std::string("\1");
  if (made.keymap && made_for == chosen_layout()) {
    return made.keymap.get();
  }
  made.keymap.reset();
  made.context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  made_for = chosen_layout();
  RuleNames names;
  if (chosen_layout()) {
    names.layout = *chosen_layout();
  } else if (const std::optional<RuleNames> server = server_names()) {
    names = *server;
  }
  const xkb_rule_names rule_names{or_null(names.rules), or_null(names.model), or_null(names.layout),
                                  or_null(names.variant), or_null(names.options)};
  if (made.context) {
    made.keymap.reset(
        xkb_keymap_new_from_names(made.context.get(), &rule_names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  }
  return made.keymap.get();
}

// What the key at a scan code types alone, in the layout's first group.
char32_t typed_by(UINT scan_code) {
  const xkb_keymap *map = keymap();
  if (!map) {
    return 0;
  }
  const xkb_keysym_t *symbols = nullptr;
  const int count = xkb_keymap_key_get_syms_by_level(const_cast<xkb_keymap *>(map),
                                                     scan_code + kKernelKeyOffset, 0, 0, &symbols);
  return count > 0 ? xkb_keysym_to_utf32(symbols[0]) : 0;
}

UINT virtual_key_of(UINT scan_code) {
  const char32_t typed = typed_by(scan_code);
  if (typed >= U'a' && typed <= U'z') {
    return UINT(typed - U'a' + U'A');
  }
  if ((typed >= U'A' && typed <= U'Z') || (typed >= U'0' && typed <= U'9')) {
    return UINT(typed);
  }
  for (const OemKey &key : kOemKeys) {
    if (key.scan_code == scan_code) {
      return key.virtual_key;
    }
  }
  return 0;
}

UINT character_of(UINT virtual_key) {
  if ((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9')) {
    return virtual_key;
  }
  for (const OemKey &key : kOemKeys) {
    if (key.virtual_key == virtual_key) {
      return UINT(typed_by(key.scan_code));
    }
  }
  return 0;
}

} // namespace

void use_keyboard_layout(const char *layout) {
  chosen_layout() = layout ? std::optional<std::string>(layout) : std::nullopt;
}

UINT MapVirtualKeyW(UINT code, UINT map_type) {
  switch (map_type) {
  case MAPVK_VSC_TO_VK:
    return virtual_key_of(code);
  case MAPVK_VK_TO_CHAR:
    return character_of(code);
  }
  return 0;
}
