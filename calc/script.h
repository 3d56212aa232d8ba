#pragma once

// adsr555-calc's scripts: what a user does in the dialogs, one step a line.
//
//   NAME=TEXT   types TEXT (the rest of the line, verbatim) into a field
//   generate    "Générer !!!"           verify   "Vérifier"
//   level2      "Niveau 2 !"            compute  "Génére moi sa !!!"
//   sheet       prints the design sheet pots     prints the pot sheet
//   parts [SERIES] [bands=on]               the standard parts of the design
//   tolerance [r=PCT] [pot=PCT] [c=PCT | c=-PCT,+PCT] [runs=N] [seed=N] [model=ideal|ne555|cmos]
//   envelope [gate=SECONDS] [csv=FILE] [svg=FILE] [wav=FILE] [note=NOTE] [wave=WAVE]
//            [pots=PCT] [model=ideal|ne555|cmos]
//   netlist [cir=FILE] [model=ideal|ne555|cmos] [gate=SECONDS]
//   simulate [model=ideal|ne555|cmos] [gate=SECONDS] [csv=FILE] [svg=FILE]
//   schematic [svg=FILE]
//   breadboard [svg=FILE]
//   design [target=PCT] [SERIES] [pots=E3|E6] [r=PCT] [pot=PCT] [c=...] [runs=N] [seed=N]
//          [model=ideal|ne555|cmos]
//   measure file=FILE [file2=FILE] [channel=NAME] [gate=NAME|none] [setting=min|max|unknown]
//           [model=ideal|ne555|cmos] [svg=FILE] [wav=FILE]
//   save FILE   the cahier des charges as typed, then "generate": a script
//               that runs here and opens in the program
//
// The numbers of the arguments are written without a sign ("5", "0.5"); the
// only signs are the two of c=-PCT,+PCT.
// Blank lines and lines starting with "#" are skipped; a CR before the line
// feed is dropped. A script is checked whole before anything runs.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "documents/lab_sheet.h"
#include "session/choices.h"
#include "session/design_analysis.h"
#include "synth/oscillator.h"
#include "synth/pitch.h"

// What the commands about the parts of a build were given.
struct PartsArguments {
  std::optional<Series> series; // unset: the series of the last "parts", E24 at first
  bool bands = false;           // then the colour bands of each resistor to buy, a line each
};

struct EnvelopeArguments {
  std::optional<double> gate; // seconds; unset: long enough to see the sustain
  std::string csv_path;       // empty: no file
  std::string svg_path;
  std::string wav_path;           // the note, played at both settings in turn
  int note = synth::kDefaultNote; // as a MIDI note number
  synth::Wave wave = synth::Wave::saw;
  std::optional<double> pots_percent; // unset: both settings; else one note at that travel
  const TimerModel *model = nullptr;  // the 555 whose circuit the note follows; none: the formulas
  bool requirements = false;          // the cahier des charges drawn over the plot
  bool builds = false; // the spread of the last "tolerance"'s builds drawn under the curves
};

struct ReportArguments {
  std::optional<Series> series; // unset: the series of the last "parts", E24 at first
  std::string html_path;
  SheetEdition edition = SheetEdition::answer_key; // version=eleve|corrige
  // The NE555's curves simulated on the sheet's plot; no script turns it off,
  // the fuzzers do, to keep ngspice out of their runs.
  bool simulate = true;
};

// What "netlist" and "simulate" were given.
struct CircuitArguments {
  std::string model = "ideal";
  std::optional<double> gate; // seconds; unset: as "envelope"
  std::string cir_path;       // empty: the netlist is printed
  std::string csv_path;
  std::string svg_path;
};

// What "measure" was given: the scope's capture of a build and how to read it.
struct MeasureArguments {
  std::string file;
  std::string file2;               // the gate's file, when the scope saves one channel a file
  std::string channel;             // the envelope's channel by name or number; empty: found
  std::string gate;                // the gate's; "none": the capture has none; empty: found
  std::string setting = "unknown"; // where the knobs stood: min, max, unknown
  std::string model = "ne555";     // the 555 on the bench
  std::string svg_path;            // the capture drawn over the design's curve
  std::string wav_path;            // the measured envelope heard (A3, a saw)
};

struct DesignArguments {
  std::optional<Series> series; // unset: the series of the last "parts" or "design"
  RobustRequest request;        // its series is set when the step runs
};

struct Step {
  enum class Kind {
    type,
    generate,
    verify,
    level2,
    compute,
    sheet,
    pots,
    parts,
    tolerance,
    envelope,
    report,
    netlist,
    simulate,
    schematic,
    breadboard,
    design,
    measure,
    save
  };
  Kind kind;
  int line;
  int control = 0;        // the field typed into
  bool in_level2 = false; // whether that field belongs to the level-2 dialog
  std::string text;       // what is typed, in Windows-1252
  PartsArguments parts{};
  ToleranceSettings tolerance{};
  EnvelopeArguments envelope{};
  ReportArguments report{};
  CircuitArguments circuit{};
  DesignArguments design{};
  MeasureArguments measure{};
  std::string save_path{}; // the rest of the line after "save", spaces and all
};

// One line of the usage text per command, from the command table.
std::string command_usage();

// The command words, space-separated, for error messages.
std::string command_words();

struct ScriptError {
  int line; // 0 when the script as a whole is at fault
  std::string message;
};

std::variant<std::vector<Step>, ScriptError> parse_script(std::string_view utf8_script);
