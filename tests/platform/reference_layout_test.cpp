// The three templates laid out as a real Win32 dialog manager lays them out.
//
// The data in reference/ comes from Wine 8's dialog manager, with Wine's own
// Tahoma, at 96 dots per inch and without a window manager: a small Windows
// program built from resources/adsr555.rc opens each template with
// DialogBoxParamW and writes, per dialog, dialog-N.json (client size, base
// units, every control's rectangle in client pixels) and dialog-N-client.png
// (the client area as drawn). To make it again (installs Wine and MinGW from
// Debian's packages on first use):
//
//   tools/wine-render resources/adsr555.rc 3354 32381 2736 -o tests/platform/reference
//
// (then delete the build/, prefix/, window PNGs and log it leaves beside them).
//
// Rectangles must be the same to the pixel. Text is compared by its ink: the
// dark pixels of each line of text, found the same way in both pictures,
// must start and end within 4 pixels of the reference's.

#include "dialog_fixture.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr int kInkTolerance = 4;
constexpr int kLineHeight = 13; // the character height of 8-point Tahoma at 96 dpi
// Around a push button's text: the sunken edge, the button's own frame and
// the dotted focus rectangle just inside it.
constexpr int kButtonFrame = 6;

QJsonObject reference_layout(int dialog) {
  QFile file(QStringLiteral(ADSR555_REFERENCE_DIR "/dialog-%1.json").arg(dialog));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

QImage reference_picture(int dialog) {
  return QImage(QStringLiteral(ADSR555_REFERENCE_DIR "/dialog-%1-client.png").arg(dialog))
      .convertToFormat(QImage::Format_RGB32);
}

QRect rect_of(const QJsonObject &control) {
  const QJsonObject r = control["rect"].toObject();
  return QRect(r["left"].toInt(), r["top"].toInt(), r["width"].toInt(), r["height"].toInt());
}

struct Ink {
  int left = 0, right = 0; // first and last dark columns
};

// The dark pixels of a zone: darker than half the zone's background (its
// median grey, text being the lesser part), whatever the colours of the face
// and the text.
std::optional<Ink> ink_in(const QImage &picture, const QRect &zone) {
  const QRect inside = zone.intersected(picture.rect());
  std::vector<int> greys;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      greys.push_back(qGray(picture.pixel(x, y)));
  if (greys.empty())
    return std::nullopt;
  std::nth_element(greys.begin(), greys.begin() + std::ptrdiff_t(greys.size() / 2), greys.end());
  const int threshold = greys[greys.size() / 2] / 2;
  std::optional<Ink> ink;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(picture.pixel(x, y)) < threshold) {
        if (!ink)
          ink = Ink{x, x};
        ink->left = std::min(ink->left, x);
        ink->right = std::max(ink->right, x);
      }
  return ink;
}

struct TextZone {
  std::string what;
  QRect rect;
};

bool is_text_static(const QJsonObject &control) {
  constexpr unsigned kTypeMask = 0x1F, kLastTextType = 0x02; // SS_LEFT, SS_CENTER, SS_RIGHT
  return control["class"].toString() == "Static" &&
         (control["style"].toString().toUInt(nullptr, 16) & kTypeMask) <= kLastTextType;
}

// Where each line of text of the dialog is drawn: a label's lines one
// character height apart from its top, a field's or a button's one line.
// Lines under a button or a picture are left out: those are drawn over them.
std::vector<TextZone> text_zones(const QJsonObject &layout) {
  const QJsonArray controls = layout["controls"].toArray();
  const QJsonArray size = layout["client_size"].toArray();
  const QRect client(0, 0, size[0].toInt(), size[1].toInt());
  std::vector<QRect> covers;
  for (const QJsonValue &value : controls) {
    const QJsonObject control = value.toObject();
    if (control["class"].toString() == "Button" || !is_text_static(control))
      covers.push_back(rect_of(control));
  }
  std::vector<TextZone> zones;
  for (const QJsonValue &value : controls) {
    const QJsonObject control = value.toObject();
    const QRect rect = rect_of(control).intersected(client);
    const std::string name = "control " + std::to_string(control["index"].toInt()) + " \"" +
                             control["text"].toString().left(24).toStdString() + "\"";
    if (control["class"].toString() == "Button") {
      zones.push_back(
          {name, rect.adjusted(kButtonFrame, kButtonFrame, -kButtonFrame, -kButtonFrame)});
    } else if (control["class"].toString() == "Edit") {
      zones.push_back({name, rect});
    } else if (is_text_static(control)) {
      for (int line = 0; rect.top() + line * kLineHeight <= rect.bottom(); ++line) {
        const QRect zone =
            QRect(rect.left(), rect.top() + line * kLineHeight, rect.width(), kLineHeight)
                .intersected(rect);
        const bool covered = std::any_of(covers.begin(), covers.end(), [&](const QRect &cover) {
          return cover.intersects(zone);
        });
        if (!covered)
          zones.push_back({name + " line " + std::to_string(line), zone});
      }
    }
  }
  return zones;
}

class ReferenceLayout : public DialogTest {
protected:
  QImage our_picture(HWND dialog) {
    const std::string path = temporary.filePath("dialog.png").toStdString();
    EXPECT_TRUE(pt::grab_dialog(dialog, path));
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  }
  QTemporaryDir temporary;
};

constexpr int kDialogs[] = {kMainDialog, kLevel2Dialog, kAboutDialog};

TEST_F(ReferenceLayout, ClientAreaAndEveryControlAreTheReferencesToThePixel) {
  for (const int number : kDialogs) {
    const QJsonObject layout = reference_layout(number);
    ASSERT_FALSE(layout.isEmpty()) << "no reference data for dialog " << number;
    with_dialog(number, [&](HWND dialog) {
      const QJsonArray size = layout["client_size"].toArray();
      EXPECT_EQ(pt::client_rect(dialog).width, size[0].toInt()) << "dialog " << number;
      EXPECT_EQ(pt::client_rect(dialog).height, size[1].toInt()) << "dialog " << number;
      const QJsonArray units = layout["base_units"]["MapDialogRect_4x8"].toArray();
      EXPECT_EQ(pt::base_units(dialog).x, units[0].toInt());
      EXPECT_EQ(pt::base_units(dialog).y, units[1].toInt());
      const std::vector<pt::Rect> ours = pt::control_rects(dialog);
      const QJsonArray controls = layout["controls"].toArray();
      ASSERT_EQ(ours.size(), std::size_t(controls.size())) << "dialog " << number;
      for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect want = rect_of(controls[i].toObject());
        EXPECT_EQ(ours[std::size_t(i)], (pt::Rect{want.x(), want.y(), want.width(), want.height()}))
            << "dialog " << number << ", control " << i;
      }
    });
  }
}

TEST_F(ReferenceLayout, EveryLineOfTextHasTheReferencesInkWithinFourPixels) {
  for (const int number : kDialogs) {
    const QJsonObject layout = reference_layout(number);
    const QImage reference = reference_picture(number);
    ASSERT_FALSE(reference.isNull()) << "no reference picture for dialog " << number;
    with_dialog(number, [&](HWND dialog) {
      const QImage ours = our_picture(dialog);
      ASSERT_EQ(ours.size(), reference.size()) << "dialog " << number;
      int lines_with_text = 0;
      for (const TextZone &zone : text_zones(layout)) {
        const std::optional<Ink> want = ink_in(reference, zone.rect);
        const std::optional<Ink> got = ink_in(ours, zone.rect);
        ASSERT_EQ(got.has_value(), want.has_value()) << "dialog " << number << ", " << zone.what;
        if (!want)
          continue;
        ++lines_with_text;
        EXPECT_NEAR(got->left, want->left, kInkTolerance)
            << "dialog " << number << ", " << zone.what;
        EXPECT_NEAR(got->right, want->right, kInkTolerance)
            << "dialog " << number << ", " << zone.what;
      }
      EXPECT_GT(lines_with_text, 0) << "dialog " << number;
    });
  }
}

TEST(ReferenceInk, AboutLinesMeasureAsTheReferenceDrewThem) {
  // The credits' eight lines of text, from the left of their column: the
  // widths the reference shows, which the measure must find in its picture.
  const QJsonObject layout = reference_layout(kAboutDialog);
  const QImage reference = reference_picture(kAboutDialog);
  const QJsonObject credits = layout["controls"].toArray()[1].toObject();
  const int column = rect_of(credits).left();
  std::vector<int> widths;
  for (const TextZone &zone : text_zones(layout))
    if (zone.what.rfind("control 1 ", 0) == 0)
      if (const std::optional<Ink> ink = ink_in(reference, zone.rect))
        widths.push_back(ink->right + 1 - column);
  EXPECT_EQ(widths, (std::vector<int>{260, 158, 144, 186, 260, 178, 186, 152}));
}

} // namespace
