/*
 * Builds the Qt widget for one dialog template item. make_control matches the item's class against
 * a table, by predefined atom or case-insensitive name and, for statics, by style type, then calls
 * that entry's maker. An unmatched named class that the program registered becomes a self-drawing
 * window, and anything else becomes a label. Each maker places its widget at the site's rectangle
 * and returns it with the widget that holds its place in the dialog, which differs only for a
 * button inside a client edge.
 */
#include "control_classes.h"

#include "controls.h"
#include "list_view.h"
#include "message_controls.h"
#include "module_resources.h"
#include "progress_bar.h"
#include "resfile/window_styles.h"

#include <algorithm>
#include <optional>

namespace {

// Icons on static controls show at the system's icon size.
constexpr int kSystemIconSize = 32;
// QLineEdit keeps this much room above its text.
constexpr int kLineEditTopMargin = 1;

QString text_of(const res::Id &field) {
  return QString::fromUtf16(field.name.data(), qsizetype(field.name.size()));
}

// Only controls with the tab-stop style are reached by Tab; the others still take focus on a
// click.
Qt::FocusPolicy tab_stop_focus(std::uint32_t control_style) {
  return control_style & style::kTabStop ? Qt::StrongFocus : Qt::ClickFocus;
}

// Any type other than centre or right, including the picture types, falls back to left; text
// always sits at the top.
Qt::Alignment static_alignment(std::uint32_t control_style) {
  switch (control_style & style::kStaticTypeMask) {
  case style::kSsCenter:
    return Qt::AlignHCenter | Qt::AlignTop;
  case style::kSsRight:
    return Qt::AlignRight | Qt::AlignTop;
  default:
    return Qt::AlignLeft | Qt::AlignTop;
  }
}

// With the client-edge extended style, a ClientEdge frame takes the site's rectangle, the button
// fills its contents rect, and the frame is returned as the placed widget.
MadeControl make_button(const ControlSite &site) {
  const res::DialogItem &item = site.item;
  QWidget *parent = site.dialog;
  ClientEdge *edge = nullptr;
  if (item.ex_style & style::kExClientEdge) {
    edge = new ClientEdge(site.dialog);
    edge->setGeometry(site.rect);
    parent = edge;
  }
  auto *button = new PushButton(text_of(item.text), site.notify, parent);
  button->setDefault((item.style & style::kButtonTypeMask) == style::kBsDefPushButton);
  button->setFocusPolicy(tab_stop_focus(item.style));
  button->setGeometry(edge ? edge->contentsRect() : site.rect);
  return {button, edge ? static_cast<QWidget *>(edge) : button};
}

MadeControl make_field(const ControlSite &site) {
  const res::DialogItem &item = site.item;
  if (item.style & style::kEsMultiLine) {
    return make_text_box(site);
  }
  auto *field = new Field(text_of(item.text), item.style & style::kEsAutoHScroll, site.notify,
                          site.user_edit, site.dialog);
  field->setFocusPolicy(tab_stop_focus(item.style));
  field->setReadOnly(item.style & style::kEsReadOnly);
  if (item.style & style::kEsPassword) {
    field->setEchoMode(QLineEdit::Password);
  }
  if (item.style & style::kEsCenter) {
    field->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  } else if (item.style & style::kEsRight) {
    field->setAlignment(Qt::AlignRight | Qt::AlignTop);
  }
  // The field's text on the same baseline as the labels beside it.
  field->setTextMargins(0,
                        std::max(0, to_logical(site.font.ascent, site.font.scale) -
                                        field->fontMetrics().ascent() - kLineEditTopMargin),
                        0, 0);
  field->setGeometry(site.rect);
  return {field, field};
}

MadeControl make_picture(const ControlSite &site) {
  // When the bitmap does not load, the pixmap is null and the control keeps the template's size.
  const QPixmap pixmap = QPixmap::fromImage(load_bitmap(site.item.text));
  auto *picture = new Picture(pixmap, site.item.style & style::kSsNotify, site.notify, site.dialog);
  // The control takes the size of its bitmap, whatever the template says.
  picture->setGeometry(QRect(site.rect.topLeft(), pixmap.isNull()
                                                      ? site.rect.size()
                                                      : at_screen_resolution(pixmap.size())));
  picture->setFocusPolicy(Qt::NoFocus);
  return {picture, picture};
}

MadeControl make_icon(const ControlSite &site) {
  const QIcon icon = load_icon_group(site.item.text);
  // The icon is drawn at the system icon size scaled to the screen, with the font's scale as its
  // pixel ratio, and the control takes that size whatever the template says.
  const QSize size = at_screen_resolution(QSize(kSystemIconSize, kSystemIconSize));
  const QPixmap pixmap = icon.pixmap(size, site.font.scale);
  auto *picture = new Picture(pixmap, site.item.style & style::kSsNotify, site.notify, site.dialog);
  picture->setGeometry(QRect(site.rect.topLeft(), size));
  picture->setFocusPolicy(Qt::NoFocus);
  return {picture, picture};
}

// Serves both as the fallback for unmatched classes and as the maker for plain text statics, which
// neither STATIC entry claims.
MadeControl make_label(const ControlSite &site) {
  auto *label =
      new Label(text_of(site.item.text), static_alignment(site.item.style), site.font, site.dialog);
  label->setGeometry(site.rect);
  label->setFocusPolicy(Qt::NoFocus);
  return {label, label};
}

// A class by its predefined atom or by its name (case-insensitive), and for a
// static, the type of its style that the maker draws.
struct ControlClass {
  std::uint16_t atom;
  const char *name;
  std::optional<std::uint32_t> static_type;
  MadeControl (*make)(const ControlSite &site);
};

// The two STATIC entries differ only by style type, so a static of any other type matches neither
// and ends as a label.
const ControlClass kControlClasses[] = {
    {style::kClassButton, "BUTTON", std::nullopt, make_button},
    {style::kClassEdit, "EDIT", std::nullopt, make_field},
    {style::kClassComboBox, "COMBOBOX", std::nullopt, make_drop_down},
    {0, "msctls_trackbar32", std::nullopt, make_slider},
    {0, "SysListView32", std::nullopt, make_list_view},
    {0, "msctls_progress32", std::nullopt, make_progress_bar},
    {style::kClassStatic, "STATIC", style::kSsBitmap, make_picture},
    {style::kClassStatic, "STATIC", style::kSsIcon, make_icon},
};

bool is_class(const res::DialogItem &item, const ControlClass &control_class) {
  const res::Id &window_class = item.window_class;
  // A numbered class is compared only with entries that have an atom, so the atom-less common
  // controls never match a number; a named class is compared by name, so "button" matches the
  // first entry. Entries without a static type accept any style.
  const bool named =
      window_class.number
          ? control_class.atom != 0 && *window_class.number == control_class.atom
          : text_of(window_class).compare(QLatin1String(control_class.name), Qt::CaseInsensitive) ==
                0;
  return named && (!control_class.static_type ||
                   (item.style & style::kStaticTypeMask) == *control_class.static_type);
}

} // namespace

MadeControl make_control(const ControlSite &site) {
  for (const ControlClass &control_class : kControlClasses) {
    if (is_class(site.item, control_class)) {
      return control_class.make(site);
    }
  }
  // A class the program registered draws itself.
  if (!site.item.window_class.number) {
    if (WNDPROC procedure = registered_class_procedure(text_of(site.item.window_class))) {
      return make_class_window(site, procedure);
    }
  }
  return make_label(site);
}
