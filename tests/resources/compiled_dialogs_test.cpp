// The dialog templates of the compiled resources, field by field: the
// program's three, and those of the standard parts and the envelope.

#include "resfile/dialog_template.h"
#include "resfile/resource_file.h"
#include "resources/embedded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Every lookup uses this language, so a dialog stored only under another language is reported
// missing.
constexpr std::uint16_t kEnglishUs = 1033;
// Resource type under which the dialog templates are looked up.
constexpr std::uint16_t kRtDialog = 5;

// Each kind fixes a control's class, style and extended style through spec_of, so controls of one
// kind must agree on all three.
enum class Kind {
  button,
  default_button,
  label,
  field,
  picture,
  icon,
  tab_field,       // a field that Tab reaches
  scrolling_field, // and that scrolls its text
  drop_down_list,
  table,               // a list view in report view, one row chosen at a time
  wrapped_text,        // multi-line, read-only, wrapped, with a vertical scroll bar
  plot_window,         // of the class the program registers
  keyboard_row,        // of another class the program registers, that Tab reaches
  slider,              // the system's trackbar, that Tab reaches
  hidden_progress_bar, // the system's progress bar, shown only while work goes on
};

// Expected class, in both stored forms, and styles of one kind of control.
struct KindSpec {
  const char16_t *window_class;
  // 0 where the table gives no number, so is_class accepts only the name for those kinds.
  std::uint16_t class_number; // the same class given by number
  std::uint32_t style, ex_style;
};

// button and default_button differ only in the lowest style bit, and field, tab_field and
// scrolling_field differ only in style.
KindSpec spec_of(Kind kind) {
  switch (kind) {
  case Kind::button:
    return {u"BUTTON", 0x80, 0x50010000, 0x200};
  case Kind::default_button:
    return {u"BUTTON", 0x80, 0x50010001, 0x200};
  case Kind::label:
    return {u"STATIC", 0x82, 0x50020000, 0};
  case Kind::field:
    return {u"EDIT", 0x81, 0x50000000, 0};
  case Kind::picture:
    return {u"STATIC", 0x82, 0x5000010E, 0};
  case Kind::icon:
    return {u"STATIC", 0x82, 0x50000003, 0};
  case Kind::tab_field:
    return {u"EDIT", 0x81, 0x50010000, 0};
  case Kind::scrolling_field:
    return {u"EDIT", 0x81, 0x50010080, 0};
  case Kind::drop_down_list:
    return {u"COMBOBOX", 0x85, 0x50210003, 0};
  case Kind::table:
    return {u"SYSLISTVIEW32", 0, 0x5001800D, 0x200};
  case Kind::wrapped_text:
    return {u"EDIT", 0x81, 0x50210804, 0x200};
  case Kind::plot_window:
    // The resource compiler stores a class name in capitals; the system
    // matches class names without regard to case.
    return {u"ADSR555COURBE", 0, 0x50000000, 0};
  case Kind::keyboard_row:
    return {u"ADSR555CLAVIER", 0, 0x50010000, 0};
  case Kind::slider:
    return {u"MSCTLS_TRACKBAR32", 0, 0x50010000, 0};
  case Kind::hidden_progress_bar:
    return {u"MSCTLS_PROGRESS32", 0, 0x40000000, 0};
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

// One expected control; the tables list controls in stored order because the tests compare them
// index by index.
struct Control {
  Kind kind;
  std::int32_t id;
  const char16_t *text;      // nullptr when the text is a resource number
  std::uint16_t resource;    // bitmap or icon group shown, when text is nullptr
  std::int16_t x, y, cx, cy; // dialog units
};

// Short aliases that keep the control tables to one line per control.
constexpr auto B = Kind::button;
constexpr auto L = Kind::label;
constexpr auto F = Kind::field;

const Control kMainControls[] = {
    {Kind::picture, 1638, nullptr, 16, 5, 5, 100, 100},
    {B, 1589, u"Générer !!!", 0, 5, 180, 170, 15},
    {B, 2023, u"Niveau 2 !", 0, 5, 260, 170, 15},
    {B, 24128, u"Héros du jour", 0, 120, 280, 55, 15},
    {B, 3093, u"Quitter", 0, 5, 280, 40, 15},
    {B, 740, u"Vérifier", 0, 50, 280, 65, 15},
    {L, -1, u"Vcc", 0, 5, 105, 30, 10},
    {F, 204, u"15", 0, 30, 105, 30, 10},
    {L, -1, u"Vd", 0, 5, 120, 30, 10},
    {F, 141, u"0.7", 0, 30, 120, 30, 10},
    {L, -1, u"C", 0, 5, 135, 30, 10},
    {F, 49245, u"10u", 0, 30, 135, 30, 10},
    {L, -1, u"R3+R4", 0, 5, 150, 30, 10},
    {F, 45149, u"FixMe!", 0, 30, 150, 30, 10},
    {L, -1, u"R5", 0, 5, 165, 30, 10},
    {F, 229, u"FixMe!", 0, 30, 165, 30, 10},
    {L, -1, u"Min       Max", 0, 120, 105, 50, 10},
    {L, -1, u"Attack", 0, 78, 120, 45, 10},
    {F, 2645, u"100m", 0, 115, 120, 25, 10},
    {F, 2650, u"500m", 0, 145, 120, 25, 10},
    {L, -1, u"Decay", 0, 78, 135, 45, 10},
    {F, 3557, u"100m", 0, 115, 135, 25, 10},
    {F, 3562, u"500m", 0, 145, 135, 25, 10},
    {L, -1, u"Release", 0, 78, 150, 45, 10},
    {F, 3669, u"200m", 0, 115, 150, 25, 10},
    {F, 3674, u"500m", 0, 145, 150, 25, 10},
    {L, -1, u"Sustain", 0, 78, 165, 45, 10},
    {F, 293, u"5,5", 0, 115, 165, 25, 10},
    {F, 298, u"7,5", 0, 145, 165, 25, 10},
    {L, -1, u"R4  Min :", 0, 35, 245, 100, 10},
    {F, 1345, u"", 0, 65, 245, 25, 10},
    {L, -1, u"Max : ", 0, 100, 245, 30, 10},
    {F, 1354, u"", 0, 120, 245, 25, 10},
    {L, -1, u"R1 Max", 0, 15, 200, 45, 10},
    {F, 81, u"", 0, 55, 200, 25, 10},
    {L, -1, u"R2", 0, 15, 215, 45, 10},
    {F, 82, u"", 0, 55, 215, 25, 10},
    {L, -1, u"R6 Max", 0, 15, 230, 45, 10},
    {F, 86, u"", 0, 55, 230, 25, 10},
    {L, -1, u"R7", 0, 100, 200, 45, 10},
    {F, 87, u"", 0, 140, 200, 25, 10},
    {L, -1, u"R8 Max", 0, 100, 215, 45, 10},
    {F, 88, u"", 0, 140, 215, 25, 10},
    {L, -1, u"R9", 0, 100, 230, 45, 10},
    {F, 89, u"", 0, 140, 230, 25, 10},
};

// Shares the picture control and its id 1638 with the main dialog; the long label ends in a
// newline that must survive decoding.
const Control kLevel2Controls[] = {
    {Kind::picture, 1638, nullptr, 16, 5, 5, 100, 100},
    {L, -1, u"Calcul des resistances en parallèle pour avoir des potards normalisés\n", 0, 5, 95,
     180, 60},
    {L, -1, u"Potards normalisés :", 0, 15, 110, 170, 10},
    {L, -1, u"R1", 0, 8, 130, 10, 10},
    {F, 49329, u"10k", 0, 18, 130, 40, 10},
    {L, -1, u"R6", 0, 65, 130, 10, 10},
    {F, 49334, u"50k", 0, 75, 130, 40, 10},
    {L, -1, u"R8", 0, 120, 130, 10, 10},
    {F, 49336, u"10k", 0, 130, 130, 40, 10},
    {L, -1, u"Résistances obtenues :", 0, 15, 145, 180, 10},
    {L, -1, u"R1", 0, 10, 160, 10, 10},
    {F, 2209, u"", 0, 25, 160, 30, 10},
    {L, -1, u"R6", 0, 70, 160, 10, 10},
    {F, 2214, u"", 0, 85, 160, 30, 10},
    {L, -1, u"R8", 0, 125, 160, 10, 10},
    {F, 2216, u"", 0, 140, 160, 30, 10},
    {B, 28246, u"Génére moi sa !!!", 0, 5, 175, 170, 15},
};

// One label's whole text, joined from adjacent literals; newlines and trailing spaces are compared
// as written.
const char16_t kAboutText[] = u"Pour plus de puissance électrique : Votez Quorvane !!!\n"
                              u"Toutes vos réponses dans 189Ko \n"
                              u"Si sa ce n'est pas merveilleux !\n"
                              u"\n"
                              u"\n"
                              u"Et n'oubliez pas les héros du jour sont : \n"
                              u"Velkran pour les équations des résistances en parallèle\n"
                              u"Ostrid pour le code de cette merveille\n"
                              u"Pellumo pour la musique de ce keygen !\n"
                              u"\n"
                              u"\n"
                              u"Quorvane : C'est merveilleux !!!";

// The icon control shows icon group 94 by number; only the first button is a default button.
const Control kAboutControls[] = {
    {Kind::icon, -1, nullptr, 94, 5, 5, 64, 64},
    {L, -1, kAboutText, 0, 32, 5, 200, 400},
    {Kind::default_button, 3136, u"Ok je vote !", 0, 30, 120, 55, 15},
    {B, 23616, u"Non jamais !", 0, 100, 120, 55, 15},
};

constexpr auto T = Kind::tab_field;

// Labels here carry their own ids instead of -1, and the progress bar takes the same x and width
// as label 4042 with a slightly taller box, so the two share one place.
const Control kPartsControls[] = {
    {L, 4062,
     u"Les vraies résistances, celles qu'on trouve au magasin du coin ! Et si ça tient encore "
     u"quand les pièces font n'importe quoi.",
     0, 5, 5, 490, 10},
    {L, 4063, u"Série :", 0, 5, 22, 25, 10},
    {Kind::drop_down_list, 1561, u"", 0, 32, 20, 45, 100},
    {L, 4064, u"Tolérances en %  R :", 0, 84, 22, 76, 10},
    {T, 1562, u"", 0, 160, 22, 20, 10},
    {L, 4065, u"Potards :", 0, 185, 22, 32, 10},
    {T, 1563, u"20", 0, 218, 22, 20, 10},
    {L, 4066, u"C  − :", 0, 243, 22, 19, 10},
    {T, 1564, u"10", 0, 263, 22, 20, 10},
    {L, 4067, u"+ :", 0, 288, 22, 12, 10},
    {T, 1565, u"10", 0, 300, 22, 20, 10},
    {L, 4068, u"Tirages :", 0, 330, 22, 34, 10},
    {T, 1566, u"10000", 0, 365, 22, 35, 10},
    {L, 4069, u"R vide : la tolérance de la série. C : −20 et +80 pour un chimique.", 0, 90, 34,
     340, 10},
    // The parts, the stages, and the verdicts to read.
    {Kind::table, 1567, u"", 0, 5, 46, 490, 78},
    {Kind::table, 4040, u"", 0, 5, 128, 490, 60},
    {Kind::wrapped_text, 4041, u"", 0, 5, 192, 490, 102},
    {B, 1568, u"Copier", 0, 5, 299, 60, 15},
    {B, 1569, u"Enregistrer…", 0, 70, 299, 60, 15},
    {L, 4042, u"Pas de panique, c'est normalisé !", 0, 140, 302, 355, 10},
    {Kind::hidden_progress_bar, 4061, u"Calcul en cours", 0, 140, 301, 355, 12},
    // The "Conception robuste" row, under the buttons.
    {L, 4043, u"Conception :", 0, 5, 321, 44, 10},
    {Kind::drop_down_list, 1580, u"", 0, 50, 319, 110, 60},
    {L, 4044, u"pour", 0, 166, 321, 18, 10},
    {Kind::scrolling_field, 1581, u"95", 0, 185, 321, 20, 10},
    {L, 4045, u"% de montages qui tiennent le cahier des charges.", 0, 208, 321, 287, 10},
};

// Only this dialog uses the two classes the program registers; their class_number is 0, so they
// must be stored by name.
const Control kEnvelopeControls[] = {
    {Kind::plot_window, 2561, u"", 0, 5, 5, 330, 200},
    {L, 4046, u"Durée de la note (s) :", 0, 5, 212, 77, 10},
    {Kind::scrolling_field, 2562, u"", 0, 82, 212, 40, 10},
    {L, 4047, u"Appuie aussi longtemps que tu veux, la courbe suit !", 0, 125, 212, 210, 10},
    {L, 2563, u"", 0, 5, 226, 265, 30},
    {B, 2564, u"Enregistrer…", 0, 275, 228, 60, 15},
    {L, 4048, u"Onde :", 0, 5, 262, 26, 10},
    {Kind::drop_down_list, 2581, u"", 0, 31, 260, 62, 100},
    {L, 4049, u"Note :", 0, 96, 262, 23, 10},
    {T, 2583, u"A3", 0, 119, 262, 25, 10},
    {L, 4050, u"(A0 à C8, A4 = 440 Hz)", 0, 147, 262, 90, 10},
    {B, 2580, u"Écouter", 0, 275, 259, 60, 15},
    // The keyboard row, under "Écouter".
    {L, 4051, u"Clavier :", 0, 5, 282, 32, 10},
    {Kind::keyboard_row, 2584, u"", 0, 38, 278, 182, 26},
    {L, 4052, u"Potards, du min au max :", 0, 228, 278, 107, 10},
    {Kind::slider, 2585, u"", 0, 224, 290, 86, 14},
    {L, 2586, u"50 %", 0, 312, 292, 23, 10},
    {L, 4053,
     u"Clique sur le clavier (ou Tab jusqu'à lui) et joue : la rangée du milieu (Q S D F… ou "
     u"A S D F…) pour les notes, celle du dessus pour les dièses, 1 à 6 pour l'octave. Quatre "
     u"notes à la fois, max !",
     0, 5, 308, 330, 18},
};

// One compiled dialog: its resource number, style, expected size in dialog units and its controls
// in stored order.
struct Dialog {
  const char *name;
  std::uint16_t number;
  std::uint32_t style;
  std::int16_t cx, cy;
  std::span<const Control> controls;
};

// Every style here has the 0x40 bit set, matching the font fields HaveTheCommonForm expects.
const Dialog kDialogs[] = {
    {"main", 3354, 0x80000840, 180, 300, kMainControls},
    {"level 2", 32381, 0x00080840, 185, 210, kLevel2Controls},
    {"about", 2736, 0x00800840, 220, 155, kAboutControls},
    // With a sizing frame.
    {"standard parts", 1555, 0x00CC0840, 500, 336, kPartsControls},
    {"envelope", 2555, 0x00CC0840, 340, 328, kEnvelopeControls},
};

// Looks a dialog up by number under type 5 and language 1033 and decodes it; the resource file is
// parsed on the first call and kept in the function-local static for the rest of the run.
res::DialogTemplate compiled_template(std::uint16_t number) {
  static const res::ResourceFile file(embedded_resource_file());
  const res::Entry *entry = file.find(res::Id::of(kRtDialog), res::Id::of(number), kEnglishUs);
  if (!entry) {
    // Throwing turns a missing dialog into a failure of the calling test that names the number,
    // instead of a null dereference.
    throw std::runtime_error("no dialog " + std::to_string(number) + " under language 1033");
  }
  return res::decode_dialog_template(entry->data);
}

// The class as the dialog manager resolves it, whichever form is stored.
bool is_class(const res::Id &stored, const KindSpec &kind) {
  // A stored number is compared with class_number and a stored name with window_class: a button
  // stored as 0x80 and one stored as "BUTTON" both pass, while a plot window passes only by name.
  return stored.number ? *stored.number == kind.class_number : stored.name == kind.window_class;
}

// Header fields shared by all five dialogs; only style, size and control count differ between
// them.
TEST(CompiledDialogs, HaveTheCommonForm) {
  for (const auto &want : kDialogs) {
    SCOPED_TRACE(want.name);
    res::DialogTemplate got = compiled_template(want.number);
    EXPECT_EQ(got.version, 1);
    EXPECT_EQ(got.signature, 0xFFFF);
    EXPECT_EQ(got.help_id, 0u);
    EXPECT_EQ(got.ex_style, 0u);
    EXPECT_EQ(got.style, want.style);
    // Every dialog is placed at 0,0.
    EXPECT_EQ((std::array{got.x, got.y, got.cx, got.cy}),
              (std::array<std::int16_t, 4>{0, 0, want.cx, want.cy}));
    EXPECT_FALSE(got.menu.present());
    EXPECT_FALSE(got.window_class.present());
    EXPECT_EQ(got.title, u"");
    EXPECT_EQ(got.point_size, 8);
    EXPECT_EQ(got.weight, 0);
    EXPECT_EQ(got.italic, 0);
    EXPECT_EQ(got.charset, 1);
    EXPECT_EQ(got.typeface, u"Tahoma");
    // Only the count here; the next test compares the controls one by one.
    EXPECT_EQ(got.items.size(), want.controls.size());
  }
}

TEST(CompiledDialogs, HoldEveryControlAsDesigned) {
  for (const auto &dialog : kDialogs) {
    auto items = compiled_template(dialog.number).items;
    ASSERT_EQ(items.size(), dialog.controls.size()) << dialog.name;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const res::DialogItem &got = items[i];
      const Control &want = dialog.controls[i];
      // The spec comes from the kind alone, so a control needing other styles needs its own Kind.
      const KindSpec kind = spec_of(want.kind);
      SCOPED_TRACE(std::string(dialog.name) + " control #" + std::to_string(i + 1));
      EXPECT_TRUE(is_class(got.window_class, kind));
      EXPECT_EQ(got.style, kind.style);
      EXPECT_EQ(got.ex_style, kind.ex_style);
      EXPECT_EQ(got.help_id, 0u);
      EXPECT_EQ(got.id, want.id);
      EXPECT_EQ((std::array{got.x, got.y, got.cx, got.cy}),
                (std::array{want.x, want.y, want.cx, want.cy}));
      // A non-null text must be stored as a string, never a number; otherwise the number must
      // equal resource, as for the pictures showing 16.
      if (want.text) {
        EXPECT_FALSE(got.text.number.has_value());
        EXPECT_EQ(got.text.name, want.text);
      } else {
        EXPECT_EQ(got.text.number, want.resource);
      }
      // None of the compiled controls carries creation data.
      EXPECT_TRUE(got.creation_data.empty());
    }
  }
}

// Every cut of a real template is refused cleanly.
TEST(CompiledDialogs, TruncatedTemplatesAreRefused) {
  // This function has its own static, so the file is parsed once more for this test.
  static const res::ResourceFile file(embedded_resource_file());
  const res::Entry *entry = file.find(res::Id::of(kRtDialog), res::Id::of(2736), kEnglishUs);
  ASSERT_NE(entry, nullptr);
  // The prefixes are views into the whole entry, so a read past a cut stays in valid memory; only
  // the FormatError shows that decoding stopped at the cut.
  for (std::size_t cut = 0; cut < entry->data.size(); ++cut) {
    EXPECT_THROW(res::decode_dialog_template(entry->data.first(cut)), res::FormatError) << cut;
  }
}

} // namespace

namespace {

// Whatever single byte of a real template is changed, decoding either gives
// a template or throws FormatError, reading nothing outside the bytes.
TEST(CompiledDialogs, DamagedTemplatesNeverReadOutOfBounds) {
  static const res::ResourceFile file(embedded_resource_file());
  // The main dialog, the one with the most controls.
  const res::Entry *entry = file.find(res::Id::of(kRtDialog), res::Id::of(3354), kEnglishUs);
  ASSERT_NE(entry, nullptr);
  // A private copy of the bytes, since each trial damages one byte of a fresh buffer.
  const std::vector<std::uint8_t> original(entry->data.begin(), entry->data.end());
  std::size_t refused = 0;
  for (std::size_t at = 0; at < original.size(); ++at) {
    // Four values per offset: zero, one, the largest signed byte and all ones.
    for (std::uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
      // A copy of exactly the template's size, so the sanitiser sees any
      // read past its end.
      auto bytes = std::make_unique<std::uint8_t[]>(original.size());
      std::copy(original.begin(), original.end(), bytes.get());
      bytes[at] = value;
      try {
        // The result is discarded; an exception other than FormatError escapes and fails the test.
        res::decode_dialog_template({bytes.get(), original.size()});
      } catch (const res::FormatError &) {
        ++refused;
      }
    }
  }
  // At least one damaged copy must be refused, so a decoder that ignored its input could not pass.
  EXPECT_GT(refused, 0u);
}

} // namespace
