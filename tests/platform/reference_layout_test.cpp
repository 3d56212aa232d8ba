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

#include "tests/platform/dialog_fixture.h"

#include "platform/dialog_units.h" // mul_div
#include "platform/qt_session.h"

#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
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
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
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
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      greys.push_back(qGray(picture.pixel(x, y)));
    }
  }
  if (greys.empty()) {
    return std::nullopt;
  }
  std::nth_element(greys.begin(), greys.begin() + std::ptrdiff_t(greys.size() / 2), greys.end());
  const int threshold = greys[greys.size() / 2] / 2;
  std::optional<Ink> ink;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (qGray(picture.pixel(x, y)) < threshold) {
        if (!ink) {
          ink = Ink{x, x};
        }
        ink->left = std::min(ink->left, x);
        ink->right = std::max(ink->right, x);
      }
    }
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
// `rects` are the controls' rectangles in the picture's pixels.
std::vector<TextZone> text_zones(const QJsonObject &layout, const std::vector<QRect> &rects,
                                 const QRect &client, int line_height, int button_frame) {
  const QJsonArray controls = layout["controls"].toArray();
  std::vector<QRect> covers;
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const QJsonObject control = controls[i].toObject();
    if (control["class"].toString() == "Button" || !is_text_static(control)) {
      covers.push_back(rects[std::size_t(i)]);
    }
  }
  std::vector<TextZone> zones;
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const QJsonObject control = controls[i].toObject();
    const QRect rect = rects[std::size_t(i)].intersected(client);
    const std::string name = "control " + std::to_string(control["index"].toInt()) + " \"" +
                             control["text"].toString().left(24).toStdString() + "\"";
    if (control["class"].toString() == "Button") {
      zones.push_back(
          {name, rect.adjusted(button_frame, button_frame, -button_frame, -button_frame)});
    } else if (control["class"].toString() == "Edit") {
      zones.push_back({name, rect});
    } else if (is_text_static(control)) {
      for (int line = 0; rect.top() + line * line_height <= rect.bottom(); ++line) {
        const QRect zone =
            QRect(rect.left(), rect.top() + line * line_height, rect.width(), line_height)
                .intersected(rect);
        const bool covered = std::any_of(covers.begin(), covers.end(), [&](const QRect &cover) {
          return cover.intersects(zone);
        });
        if (!covered) {
          zones.push_back({name + " line " + std::to_string(line), zone});
        }
      }
    }
  }
  return zones;
}

// The zones of the reference picture, at 96 dots per inch.
std::vector<TextZone> text_zones(const QJsonObject &layout) {
  const QJsonArray controls = layout["controls"].toArray();
  const QJsonArray size = layout["client_size"].toArray();
  std::vector<QRect> rects;
  for (const QJsonValue &value : controls) {
    rects.push_back(rect_of(value.toObject()));
  }
  return text_zones(layout, rects, QRect(0, 0, size[0].toInt(), size[1].toInt()), kLineHeight,
                    kButtonFrame);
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

constexpr int kDialogs[] = {IDD_MAIN, IDD_LEVEL2, IDD_ABOUT};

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
        if (!want) {
          continue;
        }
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
  const QJsonObject layout = reference_layout(IDD_ABOUT);
  const QImage reference = reference_picture(IDD_ABOUT);
  const QJsonObject credits = layout["controls"].toArray()[1].toObject();
  const int column = rect_of(credits).left();
  std::vector<int> widths;
  for (const TextZone &zone : text_zones(layout)) {
    if (zone.what.rfind("control 1 ", 0) == 0) {
      if (const std::optional<Ink> ink = ink_in(reference, zone.rect)) {
        widths.push_back(ink->right + 1 - column);
      }
    }
  }
  EXPECT_EQ(widths, (std::vector<int>{260, 158, 144, 186, 260, 178, 186, 152}));
}

// ---- On a screen of more than 96 dots per inch ------------------------------
//
// Run by CTest under QT_FONT_DPI=144 and under QT_SCALE_FACTOR=2 (192 dpi),
// the two ways besides Xft.dpi that a desktop scales Qt; skipped at 96 dpi.
// The system lays a dialog out at the screen's resolution: the font at its
// size in device pixels, base units from it, every rectangle by MulDiv.

struct Resolution {
  int dpi;
  int base_x, base_y; // of 8-point Tahoma: 16 pixels at 144 dpi, 21 at 192
};
constexpr Resolution kResolutions[] = {{144, 9, 19}, {192, 12, 25}};

// What the caption and frame of an overlapped dialog take from its client
// area, at 96 dpi (see the reference sizes).
struct FrameTaken {
  int dialog, width, height;
};
constexpr FrameTaken kFramesTaken[] = {{IDD_MAIN, 0, 0}, {IDD_LEVEL2, 6, 25}, {IDD_ABOUT, 4, 23}};

constexpr int kButtonOwnFrame = 3;

class ScaledScreen : public ReferenceLayout {
protected:
  void SetUp() override {
    ensure_qt_session();
    // The screen's resolution in device pixels, as the desktop set it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    scale = screen->devicePixelRatio();
    dpi = qRound(screen->logicalDotsPerInchY() * scale);
    if (dpi == 96) {
      GTEST_SKIP() << "a 96-dpi screen: see the tests above";
    }
    for (const Resolution &r : kResolutions) {
      if (r.dpi == dpi) {
        resolution = &r;
      }
    }
    ASSERT_NE(resolution, nullptr) << "no figures for " << dpi << " dpi";
  }

  QImage control_picture(HWND dialog, std::size_t index) {
    const std::string path = temporary.filePath("control.png").toStdString();
    EXPECT_TRUE(pt::grab_control(dialog, index, path));
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  }

  // Device pixels from logical ones, and the most rounding can leave between.
  int device(int logical) const { return qRound(logical * scale); }
  int tolerance() const { return int(std::ceil(scale / 2)); }

  int dpi = 96;
  qreal scale = 1;
  const Resolution *resolution = nullptr;
};

TEST_F(ScaledScreen, DialogsAreLaidOutInDialogUnitsAtTheScreensResolution) {
  for (const FrameTaken &frame : kFramesTaken) {
    const QJsonObject layout = reference_layout(frame.dialog);
    with_dialog(frame.dialog, [&](HWND dialog) {
      EXPECT_EQ(pt::base_units(dialog).x, resolution->base_x);
      EXPECT_EQ(pt::base_units(dialog).y, resolution->base_y);
      const QJsonArray size = layout["template"]["dlu"].toArray();
      const pt::Rect client = pt::client_rect(dialog);
      EXPECT_NEAR(device(client.width),
                  mul_div(size[2].toInt(), resolution->base_x, 4) - mul_div(frame.width, dpi, 96),
                  tolerance())
          << "dialog " << frame.dialog;
      EXPECT_NEAR(device(client.height),
                  mul_div(size[3].toInt(), resolution->base_y, 8) - mul_div(frame.height, dpi, 96),
                  tolerance())
          << "dialog " << frame.dialog;
      const std::vector<pt::Rect> ours = pt::control_rects(dialog);
      const QJsonArray controls = layout["controls"].toArray();
      ASSERT_EQ(ours.size(), std::size_t(controls.size()));
      for (qsizetype i = 0; i < controls.size(); ++i) {
        const QJsonObject control = controls[i].toObject();
        const QJsonArray dlu = control["template"]["dlu"].toArray();
        const pt::Rect &got = ours[std::size_t(i)];
        EXPECT_NEAR(device(got.x), mul_div(dlu[0].toInt(), resolution->base_x, 4), tolerance());
        EXPECT_NEAR(device(got.y), mul_div(dlu[1].toInt(), resolution->base_y, 8), tolerance());
        // A picture keeps its own size, grown with the resolution.
        const QRect at_96 = rect_of(control);
        const bool picture = control["class"].toString() == "Static" && !is_text_static(control);
        const int width = picture ? mul_div(at_96.width(), dpi, 96)
                                  : mul_div(dlu[2].toInt(), resolution->base_x, 4);
        const int height = picture ? mul_div(at_96.height(), dpi, 96)
                                   : mul_div(dlu[3].toInt(), resolution->base_y, 8);
        EXPECT_NEAR(device(got.width), width, tolerance())
            << "dialog " << frame.dialog << ", " << i;
        EXPECT_NEAR(device(got.height), height, tolerance())
            << "dialog " << frame.dialog << ", " << i;
      }
    });
  }
}

TEST_F(ScaledScreen, TextStaysInsideItsControlsAndTheDialog) {
  for (const int number : kDialogs) {
    const QJsonObject layout = reference_layout(number);
    with_dialog(number, [&](HWND dialog) {
      const int client_width = device(pt::client_rect(dialog).width);
      const std::vector<pt::Rect> rects = pt::control_rects(dialog);
      const QJsonArray controls = layout["controls"].toArray();
      int with_text = 0;
      for (qsizetype i = 0; i < controls.size(); ++i) {
        const QJsonObject control = controls[i].toObject();
        const bool button = control["class"].toString() == "Button";
        if (!button && control["class"].toString() != "Edit" && !is_text_static(control)) {
          continue;
        }
        // Drawn alone, a control clips its own text: clipped text would run
        // to its edge.
        const QImage alone = control_picture(dialog, std::size_t(i));
        // Inside a button's own frame (dark for the default button).
        const int frame = button ? device(kButtonOwnFrame) : 0;
        const QRect inside = alone.rect().adjusted(frame, frame, -frame, -frame);
        const std::optional<Ink> ink = ink_in(alone, inside);
        if (!ink) {
          continue;
        }
        ++with_text;
        const std::string what = "dialog " + std::to_string(number) + ", control " +
                                 std::to_string(i) + " \"" +
                                 control["text"].toString().left(24).toStdString() + "\"";
        EXPECT_LT(ink->right, inside.right()) << what;
        if (button) {
          EXPECT_GT(ink->left, inside.left()) << what;
        }
        EXPECT_LT(device(rects[std::size_t(i)].x) + ink->right, client_width - 1) << what;
      }
      EXPECT_GT(with_text, 0);
    });
  }
}

// Nearest-neighbour enlarging repeats whole rows of pixels; smooth scaling
// does not.
double repeated_rows(const QImage &image) {
  int repeated = 0;
  for (int y = 1; y < image.height(); ++y) {
    if (std::equal(image.constScanLine(y), image.constScanLine(y) + image.bytesPerLine(),
                   image.constScanLine(y - 1))) {
      ++repeated;
    }
  }
  return image.height() > 1 ? double(repeated) / (image.height() - 1) : 1.0;
}

TEST_F(ScaledScreen, TheBitmapAndTheIconAreScaledSmoothly) {
  struct Shown {
    int dialog;
    int size_at_96; // height
  };
  for (const Shown shown : {Shown{IDD_MAIN, 144}, Shown{IDD_ABOUT, 32}}) {
    with_dialog(shown.dialog, [&](HWND dialog) {
      const QImage picture = control_picture(dialog, 0);
      EXPECT_NEAR(picture.height(), mul_div(shown.size_at_96, dpi, 96), tolerance());
      EXPECT_LT(repeated_rows(picture), 0.05) << "dialog " << shown.dialog;
    });
  }
}

} // namespace
