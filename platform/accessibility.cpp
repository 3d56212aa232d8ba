#include "accessibility.h"

#include "control_site.h"
#include "controls.h"
#include "list_view.h"
#include "message_controls.h"
#include "text_1252.h"
#include "window_messages.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace {

std::vector<AccessibleText> &program_texts() {
  static std::vector<AccessibleText> texts;
  return texts;
}

// A label reads as its text; a picture as the words the program gave it.
class AccessibleLabel : public QAccessibleWidget {
public:
  explicit AccessibleLabel(QWidget *widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<const Label *>(widget())->text();
    }
    return QAccessibleWidget::text(kind);
  }
};

// A dialog is a dialog, named by its title as the desktop shows it: a
// dialog without a title (the main one, without a caption) goes by the
// program's name, as in the task bar.
class AccessibleDialog : public QAccessibleWidget {
public:
  explicit AccessibleDialog(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Dialog) {}
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty()) {
      return QAccessibleWidget::text(kind);
    }
    const QString title = widget()->windowTitle();
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
  }
};

// A window the program paints: a picture when the user cannot reach it (the
// plot), else a pane (the keyboard row). Its window text, which the program
// keeps up to date with what it paints, is its description, unless the
// program gave it words of its own.
class AccessibleClassWindow : public QAccessibleWidget {
public:
  explicit AccessibleClassWindow(QWidget *widget)
      : QAccessibleWidget(widget, widget->focusPolicy() == Qt::NoFocus ? QAccessible::Graphic
                                                                       : QAccessible::Pane) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
      return window_text(static_cast<const ClassWindow *>(widget())->handle());
    }
    return QAccessibleWidget::text(kind);
  }
};

// Our controls have no meta-object of their own: they are told apart by type;
// a dialog by the property its window carries.
QAccessibleInterface *our_controls(const QString &, QObject *object) {
  if (auto *label = dynamic_cast<Label *>(object)) {
    return new AccessibleLabel(label);
  }
  if (auto *picture = dynamic_cast<Picture *>(object)) {
    return new QAccessibleWidget(picture, QAccessible::Graphic);
  }
  if (auto *painted = dynamic_cast<ClassWindow *>(object)) {
    return new AccessibleClassWindow(painted);
  }
  if (auto *window = qobject_cast<QWidget *>(object);
      window && window->isWindow() && window->property(kDialogProperty).isValid()) {
    return new AccessibleDialog(window);
  }
  return nullptr;
}

// "R4  Min :" says "R4 Min": spaces and line breaks as single spaces, no
// closing colon.
QString spoken(const QString &label) {
  QString text = label.simplified();
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char(' '))) {
    text.chop(1);
  }
  return text;
}

// The static text that a control is, if it is one.
const Label *label_of(const DialogControl &control) {
  return dynamic_cast<const Label *>(control.widget);
}

// What a user reaches by Tab and fills in, picks, reads, sets or plays is
// named by the label before it; a window the program paints and the user
// cannot reach is a picture.
bool takes_input(const DialogControl &control) {
  const QWidget *widget = control.widget;
  return dynamic_cast<const Field *>(widget) || dynamic_cast<const Slider *>(widget) ||
         dynamic_cast<const DropDownList *>(widget) || dynamic_cast<const TextBox *>(widget) ||
         dynamic_cast<const ListView *>(widget) ||
         (dynamic_cast<const ClassWindow *>(widget) && widget->focusPolicy() != Qt::NoFocus);
}

struct Item {
  const DialogControl *control;
  QRect rect; // dialog units
};

// Of a heading's words ("Min       Max"), the one standing over the field.
QString word_over(const Item &heading, const Item &field, const QFont &font) {
  const QString text = label_of(*heading.control)->text();
  const QFontMetrics metrics(font);
  const QRect heading_px = heading.control->widget->geometry();
  const int field_centre = field.control->widget->geometry().center().x();
  QString best;
  int best_distance = 0;
  static const QRegularExpression word(QStringLiteral("\\S+"));
  for (auto it = word.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const int left =
        heading_px.left() + metrics.horizontalAdvance(text.left(match.capturedStart()));
    const int centre = left + metrics.horizontalAdvance(match.captured()) / 2;
    const int distance = std::abs(centre - field_centre);
    if (best.isEmpty() || distance < best_distance) {
      best = match.captured();
      best_distance = distance;
    }
  }
  return best;
}

// The nearest label above the field, over its column, of several words: the
// heading of a table of fields.
std::optional<Item> heading_of(const Item &field, const std::vector<Item> &items) {
  std::optional<Item> found;
  for (const Item &item : items) {
    const Label *label = label_of(*item.control);
    if (!label || item.rect.bottom() >= field.rect.top()) {
      continue;
    }
    if (item.rect.right() < field.rect.left() || item.rect.left() > field.rect.right()) {
      continue;
    }
    if (spoken(label->text()).count(' ') == 0) {
      continue;
    }
    if (!found || item.rect.bottom() > found->rect.bottom()) {
      found = item;
    }
  }
  return found;
}

// A field named only "Min" or "Max" ("Max : " on the R4 row) says what it is
// the maximum of: the subject of the label before it on its row ("R4  Min :").
QString with_row_subject(const QString &name, const Item &field, const std::vector<Item> &items) {
  if (name != QLatin1String("Min") && name != QLatin1String("Max")) {
    return name;
  }
  std::optional<Item> before;
  for (const Item &item : items) {
    const Label *label = label_of(*item.control);
    if (!label || item.rect.top() != field.rect.top() || item.rect.left() >= field.rect.left()) {
      continue;
    }
    const QString text = spoken(label->text());
    if (text.count(QLatin1Char(' ')) == 0) {
      continue;
    }
    if (!before || item.rect.left() > before->rect.left()) {
      before = item;
    }
  }
  if (!before) {
    return name;
  }
  QString subject = spoken(label_of(*before->control)->text());
  subject.truncate(subject.lastIndexOf(QLatin1Char(' ')));
  return subject + QLatin1Char(' ') + name;
}

} // namespace

void set_accessible_texts(std::span<const AccessibleText> texts) {
  program_texts().assign(texts.begin(), texts.end());
}

void install_accessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(our_controls);
    return true;
  }();
  (void)installed;
}

void name_controls(int template_number, const res::DialogTemplate &dialog_template,
                   const std::vector<DialogControl> &controls, const QFont &font) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < controls.size() && i < dialog_template.items.size(); ++i) {
    const res::DialogItem &item = dialog_template.items[i];
    items.push_back(Item{&controls[i], QRect(item.x, item.y, item.cx, item.cy)});
  }
  // Each field takes the label before it; fields that share one label (a
  // row of a table) add the word of the heading over their column.
  std::map<const DialogControl *, std::vector<std::size_t>> fields_of_label;
  const DialogControl *label = nullptr;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DialogControl &control = *items[i].control;
    if (const Label *text = label_of(control); text && !text->text().trimmed().isEmpty()) {
      label = &control;
    } else if (takes_input(control) && label) {
      fields_of_label[label].push_back(i);
    }
  }
  for (const auto &[shared, fields] : fields_of_label) {
    const QString name = spoken(label_of(*shared)->text());
    for (const std::size_t i : fields) {
      QString full = name;
      if (fields.size() > 1) {
        if (const std::optional<Item> heading = heading_of(items[i], items)) {
          full += QLatin1Char(' ') + word_over(*heading, items[i], font);
        }
      }
      items[i].control->widget->setAccessibleName(with_row_subject(full, items[i], items));
    }
  }
  // The program's own words win: a picture has no others, and a table or a
  // field whose label says too little or too much is better named by them.
  for (const Item &item : items) {
    const DialogControl &control = *item.control;
    for (const AccessibleText &text : program_texts()) {
      if (text.template_number == template_number && text.control == control.id) {
        if (text.name && *text.name) {
          control.widget->setAccessibleName(from_1252(text.name));
        }
        control.widget->setAccessibleDescription(from_1252(text.description));
      }
    }
  }
}
