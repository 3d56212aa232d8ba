#include "tests/robust/monkey.h"

#include "codepage/cp1252.h"
#include "engine/engine.h"
#include "engine/field_table.h"
#include "engine/pot_fields.h"
#include "engine/sheet_fields.h"
#include "musiclib/music.h"
#include "platform/testing.h"
#include "resources/resource_ids.h"
#include "shell/app_main.h"
#include "shell/envelope_sound.h"
#include "shell/keyboard_row.h"
#include "shell/program_state.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

using namespace platform_testing;

namespace {

constexpr int kNormalExit = 57005;

constexpr int kMainButtons[] = {IDC_GENERATE, IDC_LEVEL2, IDC_HEROES, IDC_QUIT, IDC_VERIFY};
constexpr int kLevel2Buttons[] = {IDC_COMPUTE_PARALLEL};
constexpr int kAboutButtons[] = {IDC_VOTE_YES, IDC_VOTE_NO};
constexpr int kPartsButtons[] = {IDC_PARTS_COPY, IDC_PARTS_SAVE};
constexpr int kEnvelopeButtons[] = {IDC_ENVELOPE_SAVE};
constexpr int kPartsFields[] = {IDC_TOLERANCE_R, IDC_TOLERANCE_POT, IDC_TOLERANCE_C_MINUS,
                                IDC_TOLERANCE_C_PLUS, IDC_MONTE_CARLO_RUNS};
constexpr int kEnvelopeFields[] = {IDC_GATE};
constexpr int kSeriesCount = 6; // E6 to E192
const std::string kPartsItem = "Pièces normalisées…";
const std::string kEnvelopeItem = "Courbe de l'enveloppe…";
// What the monkey's fingers find on the keyboard: the row's keys, the octave
// digits (and 7, 8, 9, 0 that choose none), the space bar and a letter of
// the bottom row that play nothing.
const std::vector<int> kPlayedKeys = [] {
  std::vector<int> keys;
  for (const RowKey &key : kRowKeys) {
    keys.push_back(key.scan_code);
  }
  for (int digit = 0x02; digit <= 0x0B; ++digit) {
    keys.push_back(digit);
  }
  keys.push_back(0x39);
  keys.push_back(0x2C);
  return keys;
}();

struct Message {
  std::string text; // Windows-1252
  std::string caption;
  bool operator==(const Message &) const = default;
};

const Message kThanksMessage{"Merci mec ;) ou meuf (on sait jamais)",
                             "Quorvane : C'est merveilleux !!!"};
const Message kBrokenMessage{
    "Désolé ce bouton est en panne veuillez utiliser l'autre bouton !"_cp1252, "Probleme ?"};
const Message kCopiedMessage{"Le tableau est dans le presse-papiers : colle-le où tu veux !"_cp1252,
                             "Copié !"_cp1252};

// A command in progress and the message boxes it has still to show. A pass
// foretold by the engine stops being foretellable once another engine command
// runs inside one of its message boxes: the records change under it.
struct Pass {
  std::deque<Message> to_come;
  bool foretold = true;
  bool engine = true;
};

struct ModelDialog {
  HWND dialog;
  int template_number;
  bool closing = false; // may vanish from now on
};

struct ModelBox {
  OpenMessageBox box;
  bool dismissed = false; // hidden; its call returns once the loops inside it end
};

// The edit fields of a dialog, in the engine's reading order.
const std::vector<int> &fields_of(int template_number) {
  static const std::vector<int> main = [] {
    std::vector<int> controls;
    for (const SheetField &field : kSheetFields) {
      controls.push_back(field.control);
    }
    return controls;
  }();
  static const std::vector<int> level2 = [] {
    std::vector<int> controls;
    for (const PotField &pot : kPotFields) {
      controls.push_back(pot.control);
    }
    for (const PotField &pot : kPotFields) {
      controls.push_back(pot.parallel_control);
    }
    return controls;
  }();
  static const std::vector<int> parts(std::begin(kPartsFields), std::end(kPartsFields));
  static const std::vector<int> envelope(std::begin(kEnvelopeFields), std::end(kEnvelopeFields));
  static const std::vector<int> none;
  switch (template_number) {
  case IDD_MAIN:
    return main;
  case IDD_LEVEL2:
    return level2;
  case IDD_PARTS:
    return parts;
  case IDD_ENVELOPE:
    return envelope;
  }
  return none;
}

FieldTable::Texts texts_on_screen(HWND dialog, int template_number) {
  FieldTable::Texts texts;
  for (const int control : fields_of(template_number)) {
    texts[control] = control_text(dialog, control);
  }
  return texts;
}

// The engine's view of a real dialog, for foretelling: the texts on screen
// when the click comes; it keeps what is written and records the messages.
class ForetellingForm : public FieldTable {
public:
  ForetellingForm(HWND dialog, int template_number)
      : FieldTable(texts_on_screen(dialog, template_number)) {}
  void show_message(const char *text, const char *caption) override {
    messages.push_back({text, caption});
  }
  std::deque<Message> messages;
};

std::string describe(const Message &message) {
  return cp1252_to_utf8(message.caption) + " | " + cp1252_to_utf8(message.text);
}

std::string template_name(int number) {
  switch (number) {
  case IDD_MAIN:
    return "main";
  case IDD_LEVEL2:
    return "level 2";
  case IDD_ABOUT:
    return "about";
  case IDD_PARTS:
    return "parts";
  case IDD_ENVELOPE:
    return "envelope";
  }
  return std::to_string(number);
}

class Monkey {
public:
  explicit Monkey(const MonkeyOptions &options) : options_(options), random_(options.seed) {}

  MonkeyReport run() {
    std::thread watchdog([this] { watch(); });
    while (report_.actions < options_.actions && !failed_) {
      run_session();
    }
    finished_ = true;
    // A step queued when the program ended runs in the next program run, in
    // whatever loop is current then: it must find that this monkey is gone.
    *alive_ = false;
    watchdog.join();
    if (!save_folder_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(save_folder_, ignored);
    }
    return report_;
  }

private:
  // ---- One run of the program -------------------------------------------------

  void run_session() {
    ++session_;
    ++report_.sessions;
    program_session() = DesignSession{};
    dialogs_.clear();
    held_.clear();
    boxes_.clear();
    passes_.clear();
    winding_down_ = false;
    closing_actions_ = 0;
    session_over_ = false;
    started_ = false;
    release_pending_ = false;
    menu_expected_ = false;
    save_expected_ = false;
    expected_dialog_ = IDD_MAIN;
    run_soon([this, alive = alive_, session = session_] {
      if (*alive) {
        step(session);
      }
    });
    static char command_line[] = "";
    const int exit_code = app_main(GetModuleHandleA(nullptr), nullptr, command_line, 1);
    heartbeat();
    if (failed_) {
      return;
    }
    EXPECT_EQ(exit_code, kNormalExit) << context();
    EXPECT_TRUE(open_dialogs().empty()) << "dialogs left after the run" << context();
    EXPECT_TRUE(open_message_boxes().empty()) << "message boxes left after the run" << context();
    for (const auto &[dialog, keys] : held_) {
      EXPECT_EQ(keys_held(dialog), 0) << "a note still held after the run" << context();
    }
    for (const auto &[owner, stack] : passes_) {
      for (const Pass &pass : stack) {
        if (pass.foretold && !pass.to_come.empty()) {
          ADD_FAILURE() << "foretold message never shown: " << describe(pass.to_come.front())
                        << context();
        }
      }
    }
    // The library and the audio device are released: it is not initialised,
    // and SDL's audio subsystem is down.
    EXPECT_EQ(MUSIC_MusicPlay(), 0) << "music still loaded after the run";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio device still open after the run";
    if (::testing::Test::HasFailure()) {
      failed_ = true;
    }
  }

  void step(long session) {
    if (session != session_ || session_over_) {
      return;
    }
    heartbeat();
    if (!failed_ && !check()) {
      failed_ = true;
      winding_down_ = true;
    }
    if (!started_) {
      started_ = true;
      if (options_.at_start) {
        options_.at_start();
      }
    }
    if (release_pending_) {
      // A picture answers the press, and the about dialog opens inside the
      // test's synthetic click before its release is sent: for Qt the button
      // stays down, and the next press would be lost. A click on the new
      // dialog's bare surface lets the button up.
      release_pending_ = false;
      if (!dialogs_.empty()) {
        click_at(dialogs_.back().dialog, 1, 1);
      }
    }
    if (real_dialogs().empty() && open_message_boxes().empty()) {
      session_over_ = true; // the program is on its way out
      return;
    }
    // The action may open a modal loop; the next step runs inside it.
    run_soon([this, alive = alive_, session] {
      if (*alive) {
        step(session);
      }
    });
    if (!winding_down_ && report_.actions >= options_.actions) {
      winding_down_ = true;
    }
    if (winding_down_) {
      close_something();
    } else {
      act();
    }
  }

  // ---- The model against the screen ------------------------------------------

  std::vector<OpenDialog> real_dialogs() const {
    std::vector<OpenDialog> visible;
    for (const OpenDialog &open : open_dialogs()) {
      if (open.visible) {
        visible.push_back(open);
      }
    }
    return visible;
  }

  bool fail(const std::string &what) {
    ADD_FAILURE() << what << context();
    return false;
  }

  bool check() {
    if (menu_expected_ && !wait_until([] { return !menu_items().empty(); })) {
      return fail("the context menu did not open");
    }
    if (save_expected_ && !wait_until([] { return save_dialog_open(); })) {
      return fail("the save-file dialog did not open");
    }
    if (expected_dialog_ != 0) {
      // A dialog opens inside the action that asked for it; give it a moment to show.
      wait_until(
          [this] {
            for (const OpenDialog &open : real_dialogs()) {
              if (!known(open.dialog)) {
                return true;
              }
            }
            return false;
          },
          std::chrono::milliseconds(2000));
    }
    const std::vector<OpenDialog> real = real_dialogs();
    for (auto it = dialogs_.begin(); it != dialogs_.end();) {
      const bool shown = std::any_of(real.begin(), real.end(), [&](const OpenDialog &open) {
        return open.dialog == it->dialog;
      });
      if (shown) {
        ++it;
      } else if (it->closing) {
        // A command of the dialog may still be under way, held in a message
        // box behind a loop opened inside it: its next messages still come,
        // owned by the ended dialog. The passes stay until the run ends.
        it = dialogs_.erase(it);
      } else {
        return fail("the " + template_name(it->template_number) + " dialog vanished");
      }
    }
    for (const OpenDialog &open : real) {
      if (known(open.dialog)) {
        continue;
      }
      if (open.template_number != expected_dialog_) {
        return fail("unexpected " + template_name(open.template_number) + " dialog opened");
      }
      dialogs_.push_back({open.dialog, open.template_number});
      ++report_.dialogs;
      expected_dialog_ = 0;
    }
    if (expected_dialog_ != 0) {
      return fail("the " + template_name(expected_dialog_) + " dialog did not open");
    }
    for (const auto &[dialog, keys] : held_) {
      if (keys_held(dialog) > static_cast<int>(keys.size())) {
        return fail("a stuck note: " + std::to_string(keys_held(dialog)) +
                    " keys sound while the monkey holds " + std::to_string(keys.size()));
      }
    }
    return check_boxes();
  }

  bool known(HWND dialog) const {
    return std::any_of(dialogs_.begin(), dialogs_.end(),
                       [dialog](const ModelDialog &model) { return model.dialog == dialog; });
  }

  static bool same_box(const OpenMessageBox &a, const OpenMessageBox &b) {
    return a.owner == b.owner && a.text == b.text && a.caption == b.caption;
  }

  bool check_boxes() {
    const std::vector<OpenMessageBox> real = open_message_boxes();
    std::size_t next = 0;
    for (auto it = boxes_.begin(); it != boxes_.end();) {
      // A dismissed box is hidden: a shown one of the same words is another.
      if (next < real.size() && same_box(real[next], it->box) &&
          !(it->dismissed && real[next].visible)) {
        ++next;
        ++it;
      } else if (it->dismissed) {
        it = boxes_.erase(it); // its call returned
      } else {
        return fail("message box gone without being dismissed: " +
                    describe({it->box.text, it->box.caption}));
      }
    }
    for (; next < real.size(); ++next) {
      if (!expected_box(real[next])) {
        return false;
      }
      boxes_.push_back({real[next]});
    }
    return true;
  }

  bool expected_box(const OpenMessageBox &box) {
    const Message shown{box.text, box.caption};
    const auto under_way = passes_.find(box.owner);
    const bool command_under_way = under_way != passes_.end() && !under_way->second.empty();
    if (box.owner == nullptr || (!known(box.owner) && !command_under_way)) {
      std::string owner = box.owner == nullptr ? "none" : "unknown";
      for (const OpenDialog &open : open_dialogs()) {
        if (open.dialog == box.owner) {
          owner = template_name(open.template_number) + (open.visible ? "" : " (ended)");
        }
      }
      return fail("message box " + describe(shown) + " owned by a dialog not open: " + owner);
    }
    std::vector<Pass> &stack = passes_[box.owner];
    if (stack.empty()) {
      return fail("message box that nothing asked for: " + describe(shown));
    }
    Pass &pass = stack.back();
    if (!pass.foretold) {
      return true; // an engine command that another one ran inside: any of its messages
    }
    if (pass.to_come.front() != shown) {
      return fail("message box " + describe(shown) + " instead of " +
                  describe(pass.to_come.front()));
    }
    ++report_.foretold;
    pass.to_come.pop_front();
    if (pass.to_come.empty()) {
      stack.pop_back();
    }
    return true;
  }

  // ---- Actions -----------------------------------------------------------------

  struct Choice {
    double weight;
    std::function<void()> perform;
  };

  int live_modals() const {
    int live = 0;
    for (const ModelDialog &dialog : dialogs_) {
      live += dialog.closing ? 0 : 1;
    }
    for (const ModelBox &box : boxes_) {
      live += box.dismissed ? 0 : 1;
    }
    return live;
  }

  void act() {
    if (menu_expected_) {
      return use_menu();
    }
    if (save_expected_) {
      return use_save_dialog();
    }
    std::vector<Choice> choices;
    const bool room = live_modals() < options_.deepest;
    if (!boxes_.empty() && !boxes_.back().dismissed) {
      choices.push_back({8, [this] { dismiss(); }});
    }
    for (const ModelDialog &model : dialogs_) {
      if (model.closing || !accepts_input(model.dialog)) {
        continue;
      }
      const HWND dialog = model.dialog;
      const int number = model.template_number;
      // At the deepest, only what closes something is clicked.
      for (int control : buttons_of(number)) {
        if (room || control == IDC_VOTE_YES || control == IDC_QUIT) {
          choices.push_back({control == IDC_QUIT ? options_.quit_weight
                             : control == IDC_PARTS_SAVE || control == IDC_ENVELOPE_SAVE ? 3.0
                                                                                         : 1.0,
                             [this, dialog, control] { press_button(dialog, control); }});
        }
      }
      if (room) {
        // No double click on the pictures: the test's synthetic events reach
        // the window only as the call returns, so the second click of a double
        // click would come long after the about dialog that the first opened.
        if (number == IDD_MAIN || number == IDD_LEVEL2) {
          choices.push_back({1, [this, dialog] { press_button(dialog, IDC_PICTURE); }});
        }
      }
      if (number != IDD_ABOUT) {
        choices.push_back({4, [this, dialog, number] { type_into(dialog, number); }});
      }
      choices.push_back({1, [this, dialog, room] { press_a_key(dialog, room); }});
      if (number == IDD_LEVEL2 || number == IDD_PARTS || number == IDD_ENVELOPE) {
        choices.push_back({0.4, [this, dialog] { close_level2(dialog); }});
      }
      if (number == IDD_MAIN) {
        choices.push_back({0.2, [this, dialog] { drag_surface(dialog); }});
      }
      if (number == IDD_MAIN && room) {
        choices.push_back({1.5, [this, dialog] { right_click(dialog); }});
      }
      if (number == IDD_PARTS) {
        choices.push_back({1, [this, dialog] { pick_series(dialog); }});
      }
      if (number == IDD_ENVELOPE && control_enabled(dialog, IDC_ENVELOPE_KEYBOARD)) {
        choices.push_back({3, [this, dialog] { play(dialog); }});
      }
    }
    if (choices.empty()) {
      // Everything on screen waits on something; nothing for a user to do but wait.
      log("wait");
      return;
    }
    double total = 0;
    for (const Choice &choice : choices) {
      total += choice.weight;
    }
    double pick = std::uniform_real_distribution<double>(0, total)(random_);
    for (const Choice &choice : choices) {
      pick -= choice.weight;
      if (pick <= 0 || &choice == &choices.back()) {
        ++report_.actions;
        choice.perform();
        return;
      }
    }
  }

  static std::vector<int> buttons_of(int number) {
    switch (number) {
    case IDD_MAIN:
      return {std::begin(kMainButtons), std::end(kMainButtons)};
    case IDD_LEVEL2:
      return {std::begin(kLevel2Buttons), std::end(kLevel2Buttons)};
    case IDD_PARTS:
      return {std::begin(kPartsButtons), std::end(kPartsButtons)};
    case IDD_ENVELOPE:
      return {std::begin(kEnvelopeButtons), std::end(kEnvelopeButtons)};
    default:
      return {std::begin(kAboutButtons), std::end(kAboutButtons)};
    }
  }

  static bool is_tool_window(int number) { return number == IDD_PARTS || number == IDD_ENVELOPE; }

  // Whether a tool window of that template is open and not on its way out.
  bool open_tool_window(int number) const {
    return std::any_of(dialogs_.begin(), dialogs_.end(), [number](const ModelDialog &model) {
      return model.template_number == number && !model.closing;
    });
  }

  ModelDialog &model_of(HWND dialog) {
    for (ModelDialog &model : dialogs_) {
      if (model.dialog == dialog) {
        return model;
      }
    }
    std::abort(); // only dialogs of the model are acted on
  }

  void dismiss() {
    ++report_.messages;
    boxes_.back().dismissed = true;
    log("dismiss " + describe({boxes_.back().box.text, boxes_.back().box.caption}));
    EXPECT_TRUE(dismiss_message_box());
  }

  // Starts an engine command: the passes it runs inside can no longer be foretold.
  void begin_engine_pass(HWND dialog, std::deque<Message> messages) {
    for (auto &[owner, stack] : passes_) {
      for (Pass &pass : stack) {
        if (pass.engine) {
          pass.foretold = false;
        }
      }
    }
    if (!messages.empty()) {
      passes_[dialog].push_back({std::move(messages), true, true});
    }
  }

  // What a click on the control will do, foretold and put into the model.
  void foretell_click(HWND dialog, int control) {
    const int number = model_of(dialog).template_number;
    ForetellingForm form(dialog, number);
    EngineState records = program_state();
    if (number == IDD_MAIN) {
      switch (control) {
      case IDC_GENERATE:
        generate_values(records, form);
        return begin_engine_pass(dialog, std::move(form.messages));
      case IDC_VERIFY:
        verify_values(records, form);
        return begin_engine_pass(dialog, std::move(form.messages));
      case IDC_LEVEL2:
        if (read_design_sheet(records, form, ReadingMode::verification) == 0) {
          expected_dialog_ = IDD_LEVEL2;
        }
        return begin_engine_pass(dialog, std::move(form.messages));
      case IDC_PICTURE:
        release_pending_ = true;
        expected_dialog_ = IDD_ABOUT;
        return;
      case IDC_HEROES:
        expected_dialog_ = IDD_ABOUT;
        return;
      case IDC_QUIT:
        model_of(dialog).closing = true;
        for (ModelDialog &model : dialogs_) { // the tool windows end with it
          if (is_tool_window(model.template_number)) {
            model.closing = true;
          }
        }
        winding_down_ = true; // what is left open is closed in turn
        return;
      }
    } else if (number == IDD_LEVEL2) {
      switch (control) {
      case IDC_COMPUTE_PARALLEL:
        compute_parallel_resistors(records, form);
        return begin_engine_pass(dialog, std::move(form.messages));
      case IDC_PICTURE:
        release_pending_ = true;
        expected_dialog_ = IDD_ABOUT;
        return;
      }
    } else if (number == IDD_PARTS || number == IDD_ENVELOPE) {
      // A button that the dialog has disabled (nothing to copy or save yet)
      // does nothing.
      if (!control_enabled(dialog, control)) {
        return;
      }
      if (control == IDC_PARTS_COPY) {
        passes_[dialog].push_back({{kCopiedMessage}, true, false});
      } else {
        save_expected_ = true;
      }
      return;
    } else {
      switch (control) {
      case IDC_VOTE_YES:
        passes_[dialog].push_back({{kThanksMessage}, true, false});
        model_of(dialog).closing = true; // once its message is dismissed
        return;
      case IDC_VOTE_NO:
        passes_[dialog].push_back({{kBrokenMessage}, true, false});
        return;
      }
    }
  }

  void press_button(HWND dialog, int control) {
    log("click " + std::to_string(control) + " in " +
        template_name(model_of(dialog).template_number));
    foretell_click(dialog, control);
    EXPECT_TRUE(click(dialog, control));
  }

  std::string random_text() {
    // Any character a Windows-1252 keyboard can type; now and then more than
    // a field can show.
    static const std::string alphabet = [] {
      std::string characters;
      for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte != 0x7F && byte != 0x81 && byte != 0x8D && byte != 0x8F && byte != 0x90 &&
            byte != 0x9D) {
          characters.push_back(static_cast<char>(byte));
        }
      }
      // Typed far more often: what the parser reads.
      for (int i = 0; i < 6; ++i) {
        characters += "0123456789.,-kmuMn";
      }
      return characters;
    }();
    const int kind = std::uniform_int_distribution<int>(0, 19)(random_);
    const int length = kind == 0  ? std::uniform_int_distribution<int>(30, 120)(random_)
                       : kind < 5 ? std::uniform_int_distribution<int>(9, 30)(random_)
                                  : std::uniform_int_distribution<int>(0, 8)(random_);
    std::string text;
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int i = 0; i < length; ++i) {
      text.push_back(alphabet[letter(random_)]);
    }
    return text;
  }

  void type_into(HWND dialog, int number) {
    const std::vector<int> &fields = fields_of(number);
    const int control =
        fields[std::uniform_int_distribution<std::size_t>(0, fields.size() - 1)(random_)];
    const std::string text = random_text();
    log("type \"" + cp1252_to_utf8(text) + "\" into " + std::to_string(control) + " in " +
        template_name(number));
    if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
      SetDlgItemTextA(dialog, control, ""); // selects the text and types over it
    }
    EXPECT_TRUE(type_text(dialog, control, text));
  }

  void press_a_key(HWND dialog, bool room) {
    static const Key kKeys[] = {Key::tab, Key::shift_tab, Key::escape, Key::space};
    static const char *const kNames[] = {"Tab", "Shift+Tab", "Escape", "Space"};
    const int which = std::uniform_int_distribution<int>(0, room ? 3 : 2)(random_);
    // Keys go to the active window: a user clicks the dialog's bare surface
    // first to bring it forward.
    click_at(dialog, 1, 1);
    process_events();
    const int focused = focused_control(dialog);
    if (kKeys[which] == Key::space && focused == IDC_PARTS_SERIES) {
      // Space opens the list, which then takes every click: the monkey picks
      // its items by pick_series instead.
      log("no Space on the series list");
      return;
    }
    log(std::string("press ") + kNames[which] + " in " +
        template_name(model_of(dialog).template_number) + " (focus on " + std::to_string(focused) +
        ")");
    if (kKeys[which] == Key::space) {
      // The space bar presses the button that has the focus.
      const std::vector<int> buttons = buttons_of(model_of(dialog).template_number);
      if (std::find(buttons.begin(), buttons.end(), focused) != buttons.end()) {
        foretell_click(dialog, focused);
      }
    }
    EXPECT_TRUE(press_key(dialog, kKeys[which]));
    // Escape closes a tool window, when it reaches it (a message box it owns
    // takes the keys while it is open).
    if (kKeys[which] == Key::escape && is_tool_window(model_of(dialog).template_number)) {
      model_of(dialog).closing = !shown(dialog);
    }
  }

  static bool shown(HWND dialog) {
    const std::vector<OpenDialog> open = open_dialogs();
    return std::any_of(open.begin(), open.end(), [dialog](const OpenDialog &one) {
      return one.dialog == dialog && one.visible;
    });
  }

  // The context menu of the main dialog, from its bare surface or the Menu key.
  void right_click(HWND dialog) {
    menu_expected_ = true;
    if (std::uniform_int_distribution<int>(0, 2)(random_) == 0) {
      click_at(dialog, 1, 1); // brought forward, as for any key
      process_events();
      log("press Menu in main");
      EXPECT_TRUE(press_key(dialog, Key::menu));
      return;
    }
    log("right click main");
    EXPECT_TRUE(right_click_at(dialog, 1, 1));
  }

  void use_menu() {
    ++report_.actions;
    ++report_.menus;
    menu_expected_ = false;
    const int which = std::uniform_int_distribution<int>(0, 4)(random_);
    if (which == 0) {
      log("dismiss the menu");
      EXPECT_TRUE(dismiss_menu());
      return;
    }
    const bool parts = which <= 2;
    log(std::string("choose ") + (parts ? "parts" : "envelope"));
    // A tool window opens once: asked again, the open one comes forward.
    expected_dialog_ =
        open_tool_window(parts ? IDD_PARTS : IDD_ENVELOPE) ? 0 : (parts ? IDD_PARTS : IDD_ENVELOPE);
    EXPECT_TRUE(choose_menu_item(parts ? kPartsItem : kEnvelopeItem));
  }

  // Saves into the run's own folder under a new name, as SVG or PNG (the
  // parts dialog offers CSV alone), or cancels.
  void use_save_dialog() {
    ++report_.actions;
    save_expected_ = false;
    const int which = std::uniform_int_distribution<int>(0, 3)(random_);
    if (which == 0) {
      log("cancel the save");
      EXPECT_TRUE(cancel_save());
      return;
    }
    const int type = which == 3 ? 1 : 0;
    const std::string path = save_folder() + "/fichier" + std::to_string(++saves_);
    log("save as " + path + " (type " + std::to_string(type) + ")");
    ++report_.saves;
    if (!save_as(path, type)) {
      EXPECT_TRUE(save_as(path, 0)); // a dialog with one type of file
    }
  }

  std::string save_folder() {
    if (save_folder_.empty()) {
      save_folder_ =
          (std::filesystem::temp_directory_path() /
           ("adsr555-monkey-" + std::to_string(options_.seed) + "-" + std::to_string(::getpid())))
              .string();
      std::filesystem::create_directories(save_folder_);
    }
    return save_folder_;
  }

  void pick_series(HWND dialog) {
    const int index = std::uniform_int_distribution<int>(0, kSeriesCount - 1)(random_);
    log("pick series " + std::to_string(index));
    EXPECT_TRUE(select_list_item(dialog, IDC_PARTS_SERIES, index));
  }

  // The keyboard row: focused by a click, then keys down, held, up, in any
  // order, and the potentiometers' slider moved now and then.
  void play(HWND dialog) {
    std::set<int> &held = held_[dialog];
    if (focused_control(dialog) != IDC_ENVELOPE_KEYBOARD) {
      log("click the keyboard");
      EXPECT_TRUE(click(dialog, IDC_ENVELOPE_KEYBOARD));
      return;
    }
    const int what = std::uniform_int_distribution<int>(0, 9)(random_);
    if (what < 4 || held.empty()) {
      const int key = kPlayedKeys[std::uniform_int_distribution<std::size_t>(0, kPlayedKeys.size() -
                                                                                    1)(random_)];
      log("key down " + std::to_string(key) + (held.count(key) ? " (repeat)" : ""));
      EXPECT_TRUE(key_at(dialog, key, true, held.count(key) != 0));
      held.insert(key);
      ++report_.keys;
    } else if (what < 8) {
      auto it = held.begin();
      std::advance(it, std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(random_));
      const int key = *it;
      log("key up " + std::to_string(key));
      held.erase(it);
      EXPECT_TRUE(key_at(dialog, key, false));
      ++report_.keys;
    } else {
      const int position = std::uniform_int_distribution<int>(0, 100)(random_);
      log("slide the potentiometers to " + std::to_string(position));
      EXPECT_TRUE(slide_to(dialog, IDC_ENVELOPE_TRAVEL, position));
    }
  }

  void close_level2(HWND dialog) {
    log("close " + template_name(model_of(dialog).template_number));
    model_of(dialog).closing = true;
    EXPECT_TRUE(close_dialog(dialog));
  }

  void drag_surface(HWND dialog) {
    const int dx = std::uniform_int_distribution<int>(-30, 30)(random_);
    const int dy = std::uniform_int_distribution<int>(-30, 30)(random_);
    log("drag main by " + std::to_string(dx) + "," + std::to_string(dy));
    // The top-left corner is the dialog's own surface.
    EXPECT_TRUE(drag(dialog, 1, 1, dx, dy));
  }

  // Ends the innermost thing that can be ended: the last message box, or the
  // most recent dialog that takes input.
  void close_something() {
    if (++closing_actions_ > 500) {
      fail("the program cannot be closed");
      std::fprintf(stderr, "monkey: cannot close the program\n");
      std::_Exit(6);
    }
    ++report_.actions;
    if (failed_) {
      return close_blindly();
    }
    if (menu_expected_) {
      --report_.actions;
      return use_menu();
    }
    if (save_expected_) {
      --report_.actions;
      return use_save_dialog();
    }
    if (!boxes_.empty() && !boxes_.back().dismissed) {
      dismiss();
      return;
    }
    const std::vector<OpenDialog> real = real_dialogs();
    for (auto it = real.rbegin(); it != real.rend(); ++it) {
      if (!accepts_input(it->dialog) || !known(it->dialog)) {
        continue;
      }
      switch (it->template_number) {
      case IDD_ABOUT:
        return press_button(it->dialog, IDC_VOTE_YES);
      case IDD_LEVEL2:
      case IDD_PARTS:
      case IDD_ENVELOPE:
        return close_level2(it->dialog);
      case IDD_MAIN:
        return press_button(it->dialog, IDC_QUIT);
      }
    }
    log("wait");
  }

  // After a failure the model is no guide: whatever is on screen is closed.
  void close_blindly() {
    if (dismiss_menu() || cancel_save()) {
      return;
    }
    if (closing_actions_ % 2 == 0 && dismiss_message_box()) {
      return;
    }
    const std::vector<OpenDialog> real = real_dialogs();
    for (auto it = real.rbegin(); it != real.rend(); ++it) {
      if (!accepts_input(it->dialog)) {
        continue;
      }
      switch (it->template_number) {
      case IDD_ABOUT:
        click(it->dialog, IDC_VOTE_YES);
        return;
      case IDD_LEVEL2:
      case IDD_PARTS:
      case IDD_ENVELOPE:
        close_dialog(it->dialog);
        return;
      case IDD_MAIN:
        click(it->dialog, IDC_QUIT);
        return;
      }
    }
    dismiss_message_box();
  }

  // ---- Reports -------------------------------------------------------------------

  void log(std::string what) {
    recent_.push_back(std::to_string(report_.actions) + ": " + std::move(what));
    if (recent_.size() > 25) {
      recent_.pop_front();
    }
  }

  std::string context() const {
    std::ostringstream out;
    out << "\n  seed " << options_.seed << ", session " << session_ << ", action "
        << report_.actions << "; last actions:";
    for (const std::string &line : recent_) {
      out << "\n    " << line;
    }
    out << "\n  dialogs on screen:";
    for (const OpenDialog &open : open_dialogs()) {
      out << " " << template_name(open.template_number) << (open.visible ? "" : " (ended)");
    }
    out << "\n  message boxes:";
    for (const OpenMessageBox &box : open_message_boxes()) {
      out << "\n    " << describe({box.text, box.caption});
    }
    return out.str();
  }

  void heartbeat() { beats_.fetch_add(1); }

  void watch() {
    long last = -1;
    auto since = std::chrono::steady_clock::now();
    while (!finished_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const long now = beats_.load();
      if (now != last) {
        last = now;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since >
                 std::chrono::seconds(options_.stuck_after_seconds)) {
        std::fprintf(stderr, "monkey: no loop has answered for %d s (seed %llu, action %ld)\n",
                     options_.stuck_after_seconds, static_cast<unsigned long long>(options_.seed),
                     report_.actions);
        for (const std::string &line : recent_) {
          std::fprintf(stderr, "  %s\n", line.c_str());
        }
        std::fflush(stderr);
        std::_Exit(5);
      }
    }
  }

  MonkeyOptions options_;
  std::mt19937_64 random_;
  MonkeyReport report_;
  std::vector<ModelDialog> dialogs_;
  // The keys the monkey holds down on each envelope dialog's keyboard.
  std::map<HWND, std::set<int>> held_;
  std::vector<ModelBox> boxes_;
  std::map<HWND, std::vector<Pass>> passes_;
  int expected_dialog_ = 0;
  bool winding_down_ = false;
  bool session_over_ = false;
  bool started_ = false;
  bool release_pending_ = false;
  bool menu_expected_ = false; // a context menu opens, or is open
  bool save_expected_ = false; // a save-file dialog opens, or is open
  long saves_ = 0;
  std::string save_folder_;
  bool failed_ = false;
  long closing_actions_ = 0;
  long session_ = 0;
  std::deque<std::string> recent_;
  std::atomic<long> beats_{0};
  std::atomic<bool> finished_{false};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

MonkeyReport run_monkey(const MonkeyOptions &options) { return Monkey(options).run(); }
