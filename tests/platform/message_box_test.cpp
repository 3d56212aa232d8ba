// Message boxes as the system draws them: the whole caption shows, since the
// box widens to fit it, and the frame has a close button only.

#include "tests/platform/dialog_fixture.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {

struct BoxCase {
  const char *text; // Windows-1252
  const char *caption;
};

const BoxCase kBoxes[] = {
    {"Fixe R3+R4 ! Idiot !", "Probleme ?"},
    {"Ok", "Probleme Attack Time"},
    {"R\xEAgles les probl\xE8mes on verra apr\xE8s...", "Echec..."},
    {"", "Une l\xE9gende bien plus longue que le texte de la bo\xEEte"},
};

// What a window manager's caption needs: the caption in a bold title font,
// and beside it at least the small icon and the close button, each about a
// caption's height (19 pixels) wide.
int caption_room(const std::string &caption_1252) {
  QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  title.setBold(true);
  QString caption;
  for (const char c : caption_1252) {
    caption.append(QChar(char16_t(static_cast<unsigned char>(c))));
  }
  return QFontMetrics(title).horizontalAdvance(caption) + 2 * 19;
}

TEST(MessageBox, ShowsItsWholeCaptionAndOnlyACloseButton) {
  pt::Watchdog watchdog(std::chrono::seconds(30), "message boxes");
  for (const BoxCase &box : kBoxes) {
    pt::OpenMessageBox seen;
    pt::run_soon([&] {
      pt::process_events();
      ASSERT_EQ(pt::open_message_boxes().size(), 1u);
      seen = pt::open_message_boxes()[0];
      pt::dismiss_message_box();
    });
    EXPECT_EQ(MessageBoxA(nullptr, box.text, box.caption, MB_OK), IDOK);
    EXPECT_GE(seen.client.width, caption_room(box.caption)) << box.caption;
    EXPECT_TRUE(seen.frame.caption) << box.caption;
    EXPECT_TRUE(seen.frame.close_box) << box.caption;
    EXPECT_FALSE(seen.frame.minimise_or_maximise_box) << box.caption;
  }
}

} // namespace
