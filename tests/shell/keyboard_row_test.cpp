// The envelope dialog's keyboard row: keys by their place on the keyboard,
// held notes that stop when the key comes up, the focus goes or the dialog
// closes, keys clicked that sound while the button is down over them, the
// octave digits, the potentiometers' slider, and the plot's marker that
// follows the keys and stops once they are silent.

#include "shell/envelope_sound.h"
#include "shell/key_marker.h"
#include "shell/keyboard_row.h"
#include "synth/pitch.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <QImage>

#include <cstdlib>

using namespace platform_testing;

namespace {

// Scan codes: the same keys on an AZERTY and a QWERTY keyboard.
constexpr int kQorA = 0x1E;         // C
constexpr int kWorZ = 0x11;         // C#
constexpr int kH = 0x23;            // A
constexpr int kMorSemicolon = 0x27; // E above
constexpr int kDigit1 = 0x02, kDigit4 = 0x05, kDigit6 = 0x07, kDigit7 = 0x08;
constexpr int kSpaceBar = 0x39;
constexpr UINT_PTR kNoteTimer = 1;

TEST(KeyboardRow, KeysPlayByTheirPlaceAndDigitsChooseTheOctave) {
  struct Case {
    int scan_code, octave;
    std::optional<int> note;
  };
  const Case cases[] = {
      {kQorA, 3, 48},          // C3
      {kWorZ, 3, 49},          // C#3
      {kH, 3, 57},             // A3, the note "Écouter" plays unless told
      {kMorSemicolon, 3, 64},  // E4
      {kQorA, 1, 24},          // C1, above the piano's A0
      {kMorSemicolon, 6, 100}, // E7, below its C8
      {kSpaceBar, 3, std::nullopt},
      {kQorA, 7, std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(row_note(c.scan_code, c.octave), c.note) << c.scan_code << " octave " << c.octave;
  }
  for (const auto &[note_key, octave] : {std::pair{kH, 6}}) {
    EXPECT_LE(*row_note(note_key, octave), synth::kHighestNote);
  }
  EXPECT_EQ(octave_key(kDigit1), 1);
  EXPECT_EQ(octave_key(kDigit6), 6);
  EXPECT_EQ(octave_key(kDigit7), std::nullopt);
  EXPECT_EQ(octave_key(kQorA), std::nullopt);
}

// The letters the keys show, read from the layout in use: the same places,
// the letters of a French, an English and a German keyboard.
TEST(KeyboardRow, KeysShowTheLettersThatPlayThemOnTheLayoutInUse) {
  constexpr int kYorZ = 0x15; // G#, Y in English, Z in German
  struct Case {
    const char *layout;
    int scan_code;
    std::wstring letter;
  };
  const Case cases[] = {
      {"us", kQorA, L"A"},
      {"fr", kQorA, L"Q"},
      {"us", kWorZ, L"W"},
      {"fr", kWorZ, L"Z"},
      {"us", kMorSemicolon, L";"},
      {"fr", kMorSemicolon, L"M"},
      {"us", kH, L"H"},
      {"fr", kH, L"H"},
      {"us", kYorZ, L"Y"},
      {"de", kYorZ, L"Z"},
  };
  for (const Case &c : cases) {
    use_keyboard_layout(c.layout);
    EXPECT_EQ(key_letter(c.scan_code), c.letter) << c.layout << " " << c.scan_code;
  }
  use_keyboard_layout(nullptr);
}

// The marker's silent keyboard against the heard one: the same keys, the
// same time gone by, the same voltage; and it ends when the sound ends.
TEST(KeyMarker, StandsWhereTheHeardEnvelopeStandsAndEndsWithIt) {
  constexpr BuildValues kBuild{15,   0.6,   1e-5, 10000, 1000, 0.352, 0.4987,
                               9100, 37500, 1600, 6000,  3900, 6154};
  constexpr int kRate = 44100;
  const synth::KeyboardSetup setup{{kBuild}, 0.5, synth::Wave::sine, kRate};
  synth::Keyboard heard(setup);
  KeyMarker marker;
  const auto start = KeyMarker::Clock::now();
  const auto at = [&](int frames) {
    return start + std::chrono::duration_cast<KeyMarker::Clock::duration>(
                       std::chrono::duration<double>(double(frames) / kRate));
  };
  std::vector<float> buffer(2 * kRate);
  EXPECT_FALSE(marker.place(start)) << "nothing before a key";
  heard.press(1, 220);
  marker.press(setup, 1, 220, at(0));
  heard.render(buffer.data(), kRate / 10);
  const auto held = marker.place(at(kRate / 10));
  ASSERT_TRUE(held);
  EXPECT_NEAR(held->seconds, 0.1, 1e-6);
  EXPECT_NEAR(held->volts, *heard.latest_volts(), 1e-3);
  heard.press(2, 330); // the marker follows the key pressed last
  marker.press(setup, 2, 330, at(kRate / 10));
  heard.render(buffer.data(), kRate / 20);
  EXPECT_NEAR(marker.place(at(kRate / 10 + kRate / 20))->seconds, 0.05, 1e-6);
  heard.release(1);
  heard.release(2);
  marker.release(1, at(kRate / 10 + kRate / 20));
  marker.release(2, at(kRate / 10 + kRate / 20));
  int frames = kRate / 10 + kRate / 20;
  while (heard.render(buffer.data(), kRate / 100)) {
    frames += kRate / 100;
  }
  // The last buffer rendered ended the sound: the marker ends with it.
  EXPECT_TRUE(marker.place(at(frames - kRate / 100))) << "not before the sound";
  EXPECT_FALSE(marker.place(at(frames + kRate / 100))) << "silent with the sound";
}

using KeyboardInTheDialog = ProgramRun;

HWND envelope() { return find_dialog(IDD_ENVELOPE); }
int held() { return keys_held(envelope()); }

// The plot's pixels of the keyboard's colour: the marker.
int marker_pixels(const ScratchFolder &folder) {
  const QImage picture = control_picture(folder, "plot.png", IDD_ENVELOPE, IDC_ENVELOPE_PLOT);
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      count += picture.pixel(x, y) == qRgb(230, 120, 20);
    }
  }
  return count;
}

TEST_F(KeyboardInTheDialog, HeldKeysSoundUntilReleasedTheFocusGoesOrTheDialogCloses) {
  ScratchFolder folder;
  struct Seen {
    int before_focus = -1, one = -1, repeated = -1, two = -1, released = -1, after_tab = -1,
        at_close = -1, after_close = -1, marked = -1, unmarked = -1;
    bool timer_held = false, timer_stopped = false;
    std::string name, slider_name;
  } seen;
  HWND closed = nullptr;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        seen.name = accessible_name(envelope(), IDC_ENVELOPE_KEYBOARD);
        seen.slider_name = accessible_name(envelope(), IDC_ENVELOPE_TRAVEL);
        // Typed into the gate field, letters are no notes.
        key_at(envelope(), kH, true);
        seen.before_focus = held();
        key_at(envelope(), kH, false);
      })
      .click(IDD_ENVELOPE, IDC_ENVELOPE_KEYBOARD)
      .then([&] {
        key_at(envelope(), kH, true);
        seen.one = held();
        key_at(envelope(), kH, true, true); // the system's repeat
        seen.repeated = held();
        key_at(envelope(), kDigit4, true);
        key_at(envelope(), kDigit4, false);
        key_at(envelope(), kQorA, true);
        seen.two = held();
        seen.timer_held = timer_running(envelope(), kNoteTimer);
        process_events();
        seen.marked = marker_pixels(folder);
        key_at(envelope(), kQorA, false);
        key_at(envelope(), kH, false);
        seen.released = held();
        seen.timer_stopped = wait_until([] { return !timer_running(envelope(), kNoteTimer); },
                                        std::chrono::milliseconds(20000));
        seen.unmarked = marker_pixels(folder);
        // Held while the focus moves on: the key is let go.
        key_at(envelope(), kWorZ, true);
      })
      .press(IDD_ENVELOPE, Key::tab)
      .then([&] { seen.after_tab = held(); })
      .click(IDD_ENVELOPE, IDC_ENVELOPE_KEYBOARD)
      .then([&] {
        key_at(envelope(), kWorZ, true);
        key_at(envelope(), kMorSemicolon, true);
        seen.at_close = held();
        closed = envelope();
      })
      .close(IDD_ENVELOPE)
      .then([&] { seen.after_close = keys_held(closed); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(seen.name, "Clavier");
  EXPECT_EQ(seen.slider_name, "Potards, du min au max");
  EXPECT_EQ(seen.before_focus, 0);
  EXPECT_EQ(seen.one, 1);
  EXPECT_EQ(seen.repeated, 1);
  EXPECT_EQ(seen.two, 2);
  EXPECT_TRUE(seen.timer_held);
  EXPECT_GT(seen.marked, 20);
  EXPECT_EQ(seen.released, 0);
  EXPECT_TRUE(seen.timer_stopped) << "the marker's timer stops once the keys are silent";
  EXPECT_EQ(seen.unmarked, 0);
  EXPECT_EQ(seen.after_tab, 0);
  EXPECT_EQ(seen.at_close, 2);
  EXPECT_EQ(seen.after_close, 0);
}

// A point of the keyboard row in the dialog, as fractions of the row's width
// and height: the white keys tenths of it, the black ones over their upper half.
void mouse_at(bool (*act)(HWND, int, int), double across, double down) {
  const Rect row = control_rect(envelope(), IDC_ENVELOPE_KEYBOARD);
  act(envelope(), row.x + int(row.width * across), row.y + int(row.height * down));
}
constexpr double kWhiteA = 0.55, kWhiteC = 0.05, kBlackCSharp = 0.1, kLow = 0.85, kHigh = 0.25;

bool row_has_mouse() { return GetCapture() == GetDlgItem(envelope(), IDC_ENVELOPE_KEYBOARD); }

TEST_F(KeyboardInTheDialog, AClickedKeySoundsWhileTheButtonIsDownOverTheRow) {
  struct Step {
    const char *what;
    std::function<void()> act;
    int held;
    bool captured;
  };
  const Step steps[] = {
      {"pressed on A", [] { mouse_at(press_at, kWhiteA, kLow); }, 1, true},
      {"moved within A", [] { mouse_at(move_held_to, kWhiteA + 0.03, kLow - 0.1); }, 1, true},
      {"slid onto C#", [] { mouse_at(move_held_to, kBlackCSharp, kHigh); }, 1, true},
      {"off the row, below the dialog", [] { mouse_at(move_held_to, kWhiteC, 12.0); }, 0, true},
      {"back on C", [] { mouse_at(move_held_to, kWhiteC, kLow); }, 1, true},
      {"released", [] { release_held(envelope()); }, 0, false},
      {"pressed on C", [] { mouse_at(press_at, kWhiteC, kLow); }, 1, true},
      {"the mouse taken by the plot", [] { SetCapture(GetDlgItem(envelope(), IDC_ENVELOPE_PLOT)); },
       0, false},
      {"released after", [] { ReleaseCapture(), release_held(envelope()); }, 0, false},
      {"A held on the keyboard", [] { key_at(envelope(), kH, true); }, 1, false},
      {"pressed on A too", [] { mouse_at(press_at, kWhiteA, kLow); }, 1, true},
      {"released: the keyboard's A plays on", [] { release_held(envelope()); }, 1, false},
      {"A let go on the keyboard", [] { key_at(envelope(), kH, false); }, 0, false},
      {"pressed on A, the focus taken",
       [] {
         mouse_at(press_at, kWhiteA, kLow);
         SetFocus(GetDlgItem(envelope(), IDC_GATE));
       },
       0, true},
      {"released after", [] { release_held(envelope()); }, 0, false},
  };
  std::vector<std::pair<int, bool>> seen;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        for (const Step &step : steps) {
          step.act();
          process_events();
          seen.emplace_back(held(), row_has_mouse());
        }
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  ASSERT_EQ(seen.size(), std::size(steps));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], std::pair(steps[i].held, steps[i].captured)) << steps[i].what;
  }
}

// The drawing follows the layout: a French keyboard's letters are not an
// English one's. ADSR555_KEEP_KEYBOARD_PICTURES names a folder to keep both.
TEST_F(KeyboardInTheDialog, TheDrawingShowsTheLettersOfTheLayoutInUse) {
  ScratchFolder folder;
  QImage english, french;
  const auto picture = [&](const char *layout, QImage &kept) {
    use_keyboard_layout(layout);
    InvalidateRect(GetDlgItem(envelope(), IDC_ENVELOPE_KEYBOARD), nullptr, TRUE);
    process_events();
    kept =
        control_picture(folder, std::string(layout) + ".png", IDD_ENVELOPE, IDC_ENVELOPE_KEYBOARD);
    if (const char *keep = std::getenv("ADSR555_KEEP_KEYBOARD_PICTURES")) {
      kept.save(QString::fromStdString(std::string(keep) + "/clavier-" + layout + ".png"));
    }
  };
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .then([&] { picture("us", english); })
      .then([&] { picture("fr", french); })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);
  use_keyboard_layout(nullptr);

  EXPECT_GT(differing_pixels(english, french), 30) << "A W ; against Q Z M";
}

TEST_F(KeyboardInTheDialog, TheSliderSaysTheTravelAndWaitsForABuild) {
  std::vector<std::string> travel;
  bool enabled_before = true, enabled_after = false;
  UserScript script;
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        enabled_before = enabled(IDD_ENVELOPE, IDC_ENVELOPE_KEYBOARD) ||
                         enabled(IDD_ENVELOPE, IDC_ENVELOPE_TRAVEL);
      })
      .close(IDD_ENVELOPE);
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        enabled_after = enabled(IDD_ENVELOPE, IDC_ENVELOPE_KEYBOARD) &&
                        enabled(IDD_ENVELOPE, IDC_ENVELOPE_TRAVEL);
        travel.push_back(field_text(IDD_ENVELOPE, IDC_ENVELOPE_TRAVEL_TEXT));
        for (const int position : {0, 37, 100}) {
          slide_to(envelope(), IDC_ENVELOPE_TRAVEL, position);
          travel.push_back(field_text(IDD_ENVELOPE, IDC_ENVELOPE_TRAVEL_TEXT));
        }
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_FALSE(enabled_before) << "nothing to play before a design";
  EXPECT_TRUE(enabled_after);
  EXPECT_EQ(travel, (std::vector<std::string>{"50 %", "0 %", "37 %", "100 %"}));
}

} // namespace
