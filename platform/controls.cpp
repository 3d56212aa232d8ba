#include "controls.h"

#include "gdi.h"
#include "win32_ui.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextLayout>
#include <QValidator>

#include <algorithm>

namespace {

// QLineEdit keeps this much room on either side of its text.
constexpr int kLineEditSideMargin = 2;
constexpr int kCaretWidth = 1;

// Refuses an edit that would widen the text beyond the field; typed or pasted
// characters are cut back, newest first, until the text fits.
class WidthLimit : public QValidator {
public:
  explicit WidthLimit(Field *field) : QValidator(field), field_(field) {}

  State validate(QString &input, int &cursor) const override {
    if (field_->program_writing() || field_->fits(input) ||
        !wider(input, field_->accepted_text())) {
      return Acceptable;
    }
    const qsizetype inserted = input.size() - field_->accepted_text().size();
    for (qsizetype i = 0; i < inserted && cursor > 0; ++i) {
      input.remove(cursor - 1, 1);
      --cursor;
      if (field_->fits(input)) {
        field_->note_refused_keystroke();
        return Acceptable;
      }
    }
    field_->note_refused_keystroke();
    return Invalid;
  }

private:
  bool wider(const QString &a, const QString &b) const {
    return field_->fontMetrics().horizontalAdvance(a) > field_->fontMetrics().horizontalAdvance(b);
  }
  Field *field_;
};

bool is_dialog_key(const QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Escape:
    return true;
  default:
    return false;
  }
}

} // namespace

PushButton::PushButton(const QString &text, Notify notify, QWidget *parent)
    : QPushButton(text, parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [notify = std::move(notify)] { notify(BN_CLICKED); });
}

LRESULT PushButton::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_GETTEXT:
    return copy_text_out(text(), wparam, lparam);
  case WM_GETTEXTLENGTH:
    return text_length(text());
  case WM_SETTEXT:
    setText(text_in(lparam));
    return TRUE;
  }
  return default_window_message(this, message, wparam, lparam);
}

void PushButton::keyPressEvent(QKeyEvent *event) {
  if (is_dialog_key(event)) {
    event->ignore();
    return;
  }
  QPushButton::keyPressEvent(event);
}

ClientEdge::ClientEdge(QWidget *parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setLineWidth(1);
}

Label::Label(const QString &text, Qt::Alignment alignment, const DialogFont &font, QWidget *parent)
    : QWidget(parent), text_(text), alignment_(alignment), line_height_(font.base_y / font.scale),
      ascent_(font.ascent / font.scale) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(font.font);
}

void Label::set_text(const QString &text) {
  text_ = text;
  update();
}

LRESULT Label::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_GETTEXT:
    return copy_text_out(text_, wparam, lparam);
  case WM_GETTEXTLENGTH:
    return text_length(text_);
  case WM_SETTEXT:
    set_text(text_in(lparam));
    return TRUE;
  case WM_SETFONT:
    // Its lines laid out in the new font's own metrics, as the system's
    // static control does (a change of scale gives one).
    if (const QFont *given = font_of(reinterpret_cast<HFONT>(wparam))) {
      const TextMetrics metrics = text_metrics(*given);
      setFont(*given);
      ascent_ = metrics.ascent;
      line_height_ = metrics.height;
      update();
    }
    return 0;
  }
  return default_window_message(this, message, wparam, lparam);
}

// The text's lines laid out at the label's width, as the system wraps a
// static text; drawn on `painter` when one is given, down to the first line
// past the bottom. The height the lines take.
qreal Label::lay_out(QPainter *painter) const {
  QString text = text_;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  const QStringList paragraphs = text.split(QLatin1Char('\n'));
  const qreal baseline_shift = ascent_ - fontMetrics().ascent();
  qreal y = 0;
  for (const QString &paragraph : paragraphs) {
    QTextLayout layout(paragraph, font());
    QTextOption option(alignment_);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width());
      line.setPosition(QPointF(0, y + baseline_shift));
      y += line_height_;
    }
    layout.endLayout();
    if (paragraph.isEmpty() && layout.lineCount() == 0) {
      y += line_height_;
    }
    if (painter) {
      layout.draw(painter, QPointF(0, 0));
      if (y > height()) {
        break;
      }
    }
  }
  return y;
}

bool Label::shown_whole() const { return lay_out(nullptr) <= height() + 0.5; }

void Label::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setClipRect(rect());
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  lay_out(&painter);
}

Field::Field(const QString &text, bool auto_scroll, Notify notify,
             std::function<void()> on_user_edit, QWidget *parent)
    : QLineEdit(text, parent), notify_(std::move(notify)), on_user_edit_(std::move(on_user_edit)),
      accepted_text_(text) {
  setFrame(false);
  // Without a frame the text stands on the dialog's face, like a label's.
  QPalette face = palette();
  face.setColor(QPalette::Base, face.color(QPalette::Window));
  setPalette(face);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTextMargins(0, 0, 0, 0);
  if (!auto_scroll) {
    setValidator(new WidthLimit(this));
  }
  setCursorPosition(0);
  connect(this, &QLineEdit::textEdited, this,
          [this](const QString &edited) { on_text_edited(edited); });
}

bool Field::fits(const QString &text) const {
  // The caret is one pixel wide; Qt's cursorRect() is its wider repaint area, not the caret.
  const int room = contentsRect().width() - 2 * kLineEditSideMargin - kCaretWidth;
  return fontMetrics().horizontalAdvance(text) <= room;
}

void Field::program_write(const QString &text) {
  program_writing_ = true;
  setText(text);
  program_writing_ = false;
  setCursorPosition(0);
  accepted_text_ = text;
  notify_(EN_UPDATE);
  notify_(EN_CHANGE);
}

LRESULT Field::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_GETTEXT:
    return copy_text_out(text(), wparam, lparam);
  case WM_GETTEXTLENGTH:
    return text_length(text());
  case WM_SETTEXT:
    program_write(text_in(lparam));
    return TRUE;
  case WM_GETDLGCODE:
    return DLGC_HASSETSEL | DLGC_WANTCHARS;
  case EM_SETSEL:
    select(int(wparam), int(lparam));
    return 0;
  }
  return default_window_message(this, message, wparam, lparam);
}

// The caret goes to `end`; -1 as the end means the text's end, and -1 as the
// start takes the selection away.
void Field::select(int start, int end) {
  const int length = int(text().size());
  if (start == -1) {
    deselect();
    return;
  }
  start = std::clamp(start, 0, length);
  end = end < 0 ? length : std::min(end, length);
  setSelection(start, end - start);
}

void Field::on_text_edited(const QString &text) {
  if (text == accepted_text_) {
    return;
  }
  accepted_text_ = text;
  notify_(EN_UPDATE);
  notify_(EN_CHANGE);
  on_user_edit_();
}

void Field::keyPressEvent(QKeyEvent *event) {
  if (is_dialog_key(event)) {
    event->ignore();
    return;
  }
  refused_ = false;
  QLineEdit::keyPressEvent(event);
  if (refused_) {
    refused_ = false;
    notify_(EN_MAXTEXT);
  }
}

void Field::focusInEvent(QFocusEvent *event) {
  QLineEdit::focusInEvent(event);
  notify_(EN_SETFOCUS);
}

void Field::focusOutEvent(QFocusEvent *event) {
  QLineEdit::focusOutEvent(event);
  notify_(EN_KILLFOCUS);
}

Picture::Picture(const QPixmap &pixmap, bool notify_clicks, Notify notify, QWidget *parent)
    : QWidget(parent), pixmap_(pixmap), notify_(std::move(notify)) {
  if (!notify_clicks) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

LRESULT Picture::window_message(UINT message, WPARAM wparam, LPARAM lparam) {
  // The text of a picture names its image; changing it shows nothing new.
  if (message == WM_SETTEXT) {
    return TRUE;
  }
  return default_window_message(this, message, wparam, lparam);
}

void Picture::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // Scaled to the control, smoothly, on a screen of more than 96 dpi.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), pixmap_);
}

void Picture::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    return QWidget::mousePressEvent(event);
  }
  event->accept();
  // The second press of a double click reports the double click alone, as
  // the system does; Qt delivers that press as well, just before the double
  // click event.
  const QStyleHints *hints = QGuiApplication::styleHints();
  const bool second_of_double =
      has_pressed_ &&
      event->timestamp() - last_press_time_ < ulong(hints->mouseDoubleClickInterval()) &&
      (event->position().toPoint() - last_press_position_).manhattanLength() <=
          hints->mouseDoubleClickDistance();
  has_pressed_ = !second_of_double;
  last_press_time_ = event->timestamp();
  last_press_position_ = event->position().toPoint();
  if (!second_of_double) {
    notify_(STN_CLICKED);
  }
}

void Picture::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    return QWidget::mouseDoubleClickEvent(event);
  }
  event->accept();
  notify_(STN_DBLCLK);
}
