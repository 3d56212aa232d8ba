/*
 * Reads a text capture of delimited columns into a Capture. TextReader::read takes each non-blank
 * line from LineReader. Until the data is found, candidate sends each line either to the header
 * (to_header, which gathers settings, family clues and the last few header rows) or into a pending
 * run of rows of numbers that share a width and separator. After kRunToCommit such rows, or at end
 * of file, commit works out the column roles, creates one Channel per channel column and replays
 * the run through data_row; every later line goes straight to data_row. finish then names and
 * scales the channels and builds the time base.
 */
#include "capture/text_capture.h"

#include "capture/column_roles.h"
#include "capture/header_keys.h"
#include "capture/limits.h"
#include "capture/line_reader.h"
#include "capture/text_fields.h"
#include "capture/time_fit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace capture {

namespace {

// Rows of numbers with one column count, so many in a row, are the data:
// fewer may be a block of numbers in a header. A shorter run at the end of
// the file is the data too.
constexpr std::size_t kRunToCommit = 8;
// How many of the last header rows are kept for column_roles to find labels and units in.
constexpr std::size_t kRecentRows = 3;
// The Tektronix TDS keeps a key, its value and its unit before each row's
// time and volts.
constexpr std::size_t kKeysBesideData = 3;

// 1 gives "1 valeur", 2 gives "2 valeurs", and 0 gives "0 valeur".
std::string plural(std::size_t count, const char *word) {
  return std::to_string(count) + " " + word + (count > 1 ? "s" : "");
}

Refusal at_line(std::size_t line, const std::string &what) {
  return {"Ligne " + std::to_string(line) + " : " + what};
}

// "#Sample rate: 1.5e+06Hz", "; Samplerate: 500 kHz", "# CLOCK=20.0uS";
// but "#,Time(ms),CH1(mV)" is a row of labels whose first is a counter.
struct Comment {
  char marker;
  std::string_view key;
  std::string_view value;
};
// "# CLOCK=20.0uS" gives key "CLOCK" and value "20.0uS"; the first ':' or '=' splits, so later
// ones stay in the value, and a comment without either is all key.
std::optional<Comment> comment_of(std::string_view line) {
  line = trimmed(line);
  if (line.empty() || (line[0] != '#' && line[0] != ';')) {
    return std::nullopt;
  }
  // A separator right after the marker makes the line a row of labels, not a comment.
  if (line.size() > 1 && (line[1] == ',' || line[1] == ';' || line[1] == '\t')) {
    return std::nullopt;
  }
  const std::string_view body = trimmed(line.substr(1));
  const auto mark = body.find_first_of(":=");
  if (mark == std::string_view::npos) {
    return Comment{line[0], body, {}};
  }
  return Comment{line[0], trimmed(body.substr(0, mark)), trimmed(body.substr(mark + 1))};
}

class TextReader {
public:
  TextReader(std::istream &in, std::string_view already_read) : lines_(in, already_read) {}
  Result<Capture> read();

private:
  std::optional<Refusal> candidate(std::string line);
  std::optional<Refusal> take_pending(std::size_t number, std::string line);
  std::optional<Refusal> word_among_numbers(std::size_t number) const;
  void to_header(std::string_view line);
  std::optional<Refusal> commit();
  std::optional<Refusal> data_row(std::size_t number, std::string_view line);
  std::optional<Refusal> sample(std::size_t number, std::string_view text, const Column &column,
                                Channel &channel);
  bool is_data(const std::vector<std::string_view> &cells, char separator) const;
  void keys_beside(const std::vector<std::string_view> &cells);
  Result<Capture> finish();

  LineReader lines_;
  Settings settings_;
  FamilyClues clues_;
  std::vector<HeaderRow> recent_;
  // Counts lines sent to the header, for the refusal when no data follows.
  std::size_t header_lines_ = 0;
  // Only the first non-comment line is tested for the layout with keys beside the data.
  bool first_line_ = true;
  // 0, or kKeysBesideData once that layout is seen; cells before it are skipped as data.
  std::size_t first_column_ = 0;

  // The run of rows of numbers not yet known to be the data.
  struct Pending {
    std::size_t number;
    std::string text;
  };
  std::vector<Pending> pending_;
  // Fixed, together with width_, by the first row of the current run.
  char separator_ = ',';
  std::size_t width_ = 0;

  // Once set, every line goes to data_row and pending_ stays empty.
  bool committed_ = false;
  Columns columns_;
  std::size_t first_data_line_ = 0;
  Capture capture_;
  // One entry per data row with a time or index column.
  std::vector<double> times_;
  // Number of the first line whose time is below the previous one; 0 while none is.
  std::size_t backwards_line_ = 0;
  bool repeats_ = false; // two rows with one time: rounded times
  // Views into the line last split, reused from line to line.
  std::vector<std::string_view> cells_;
};

bool TextReader::is_data(const std::vector<std::string_view> &cells, char separator) const {
  // Cells before first_column_ are ignored; any text cell disqualifies the row, and at least one
  // number is needed, so a row of only empty or missing cells is not data.
  if (cells.size() <= first_column_) {
    return false;
  }
  bool number = false;
  for (std::size_t i = first_column_; i < cells.size(); ++i) {
    const Cell::Kind kind = read_cell(cells[i], decimal_comma_with(separator)).kind;
    if (kind == Cell::Kind::text) {
      return false;
    }
    number = number || kind == Cell::Kind::number;
  }
  return number;
}

void TextReader::keys_beside(const std::vector<std::string_view> &cells) {
  // In that layout each row's first two cells are a key and its value, read as a setting even on
  // data rows; an empty key is skipped.
  if (first_column_ == kKeysBesideData && cells.size() >= 2 && !cells[0].empty()) {
    read_setting(cells[0], cells[1], settings_);
  }
}

void TextReader::to_header(std::string_view line) {
  ++header_lines_;
  // A comment gives a clue and a setting but never becomes a HeaderRow.
  if (const auto comment = comment_of(line)) {
    clues_.look(comment->marker, {comment->key, comment->value});
    read_setting(comment->key, comment->value, settings_);
    return;
  }
  // A header line without a separator is one cell: "V DC", "Time (s)".
  std::vector<std::string_view> cells;
  const char separator = separator_of(line);
  if (separator == ' ') {
    cells.push_back(trimmed(line));
  } else {
    split_cells(line, separator, kMaxColumns, cells);
  }
  if (cells.empty()) {
    return;
  }
  clues_.look(0, cells);
  HeaderRow row;
  // Marks rows whose first two cells read as a setting.
  row.setting = cells.size() >= 2 && read_setting(cells[0], cells[1], settings_);
  for (const std::string_view cell : cells) {
    row.cells.push_back(as_utf8(cell));
  }
  recent_.push_back(std::move(row));
  // A fourth header row pushes the oldest out.
  if (recent_.size() > kRecentRows) {
    recent_.erase(recent_.begin());
  }
}

std::optional<Refusal> TextReader::candidate(std::string line) {
  const std::size_t number = lines_.number();
  const bool comment = comment_of(line).has_value();
  // The line is split with the run's separator, not with its own.
  if (!pending_.empty()) {
    // The line as a row of the run so far: its separator, its width.
    split_cells(line, separator_, kMaxColumns, cells_);
    // Skipped without ending the run.
    if (cells_.empty() && !comment) {
      return std::nullopt; // a row of empty cells: a footer, or a blank
    }
    const bool data = !comment && is_data(cells_, separator_);
    if (data && cells_.size() == width_) {
      return take_pending(number, std::move(line));
    }
    // With only one pending row, a short row falls through instead, since that one row may be
    // numbers in the header.
    if (data && cells_.size() < width_ && pending_.size() >= 2) {
      return at_line(number, plural(cells_.size(), "valeur") + " au lieu de " +
                                 std::to_string(width_) + " : la ligne est tronquée.");
    }
    // A row of the data's shape that holds a number and a word is a fault
    // in the data, not a line of the header.
    if (!comment && !data && pending_.size() >= 2 && cells_.size() == width_) {
      if (auto refusal = word_among_numbers(number)) {
        return refusal;
      }
    }
    // The run was a block of numbers in the header.
    for (const Pending &row : pending_) {
      to_header(row.text);
    }
    pending_.clear();
  }
  const char separator = separator_of(line);
  split_cells(line, separator, kMaxColumns, cells_);
  if (cells_.empty() && !comment) {
    return std::nullopt;
  }
  // E.g. five cells where cell 0 is a word and cells 3 and 4 are numbers; the test runs once, on
  // the first non-comment line, header or not.
  if (first_line_ && !comment) {
    first_line_ = false;
    if (cells_.size() >= kKeysBesideData + 2 &&
        read_cell(cells_[0], true).kind == Cell::Kind::text &&
        read_cell(cells_[3], false).kind == Cell::Kind::number &&
        read_cell(cells_[4], false).kind == Cell::Kind::number) {
      first_column_ = kKeysBesideData;
      clues_.saw_keys_beside_data();
    }
  }
  if (comment || !is_data(cells_, separator)) {
    to_header(line);
    return std::nullopt;
  }
  // A new run takes its separator and width from its first row.
  separator_ = separator;
  width_ = cells_.size();
  return take_pending(number, std::move(line));
}

std::optional<Refusal> TextReader::take_pending(std::size_t number, std::string line) {
  if (cells_.size() > kMaxColumns) {
    return at_line(number, "plus de " + std::to_string(kMaxColumns) +
                               " colonnes : ce n'est pas une capture d'oscilloscope.");
  }
  keys_beside(cells_);
  pending_.push_back({number, std::move(line)});
  // The eighth row in a row commits the data.
  return pending_.size() >= kRunToCommit ? commit() : std::nullopt;
}

// A row with at least one number is refused at its first text cell; a row of only words returns
// nothing and goes to the header.
std::optional<Refusal> TextReader::word_among_numbers(std::size_t number) const {
  const bool decimal_comma = decimal_comma_with(separator_);
  bool any_number = false;
  for (std::size_t i = first_column_; i < cells_.size(); ++i) {
    any_number = any_number || read_cell(cells_[i], decimal_comma).kind == Cell::Kind::number;
  }
  if (any_number) {
    for (std::size_t i = first_column_; i < cells_.size(); ++i) {
      if (read_cell(cells_[i], decimal_comma).kind == Cell::Kind::text) {
        return at_line(number, quoted(cells_[i]) + " n'est pas un nombre.");
      }
    }
  }
  return std::nullopt;
}

std::optional<Refusal> TextReader::commit() {
  committed_ = true;
  first_data_line_ = pending_.front().number;
  // The run's first row is the sample column_roles reads the columns from.
  split_cells(pending_.front().text, separator_, kMaxColumns, cells_);
  columns_ = column_roles(recent_, cells_, first_column_, decimal_comma_with(separator_),
                          settings_.interval.has_value());
  std::size_t channels = 0;
  for (const Column &column : columns_.columns) {
    channels += column.role == Role::channel;
  }
  if (channels == 0) {
    return at_line(first_data_line_, "aucune colonne ne tient une voie.");
  }
  // Room for the points the header announces, within reason: a header may lie.
  constexpr std::size_t kReservedSamples = 4'000'000;
  // The header's record length, capped so that all channels reserve 4,000,000 samples at most: 4
  // channels and an announced 10,000,000 reserve 1,000,000 each; no record length reserves
  // nothing.
  const std::size_t announced =
      std::min(settings_.record_length.value_or(0), kReservedSamples / channels);
  for (const Column &column : columns_.columns) {
    if (column.role == Role::channel) {
      Channel channel;
      channel.name = column.name;
      channel.file_unit = column.file_unit;
      channel.unit = column.unit ? column.unit->base : column.file_unit;
      channel.samples.reserve(announced);
      capture_.channels.push_back(std::move(channel));
    }
  }
  // The run is taken out and pending_ left empty, then each of its rows, the first included, goes
  // through the same checks as later lines.
  std::vector<Pending> rows = std::move(pending_);
  pending_.clear();
  for (const Pending &row : rows) {
    if (auto refusal = data_row(row.number, row.text)) {
      return refusal;
    }
  }
  return std::nullopt;
}

std::optional<Refusal> TextReader::sample(std::size_t number, std::string_view text,
                                          const Column &column, Channel &channel) {
  const Cell cell = read_cell(text, decimal_comma_with(separator_));
  switch (cell.kind) {
  case Cell::Kind::number: {
    // A column whose unit has factor 0.001 turns 250 into 0.25.
    const double volts = cell.value * (column.unit ? column.unit->factor : 1.0);
    // Written negated so NaN fails too; e.g. 1e39 is beyond float and is refused.
    if (!(std::fabs(volts) <= FLT_MAX)) {
      return at_line(number, quoted(text) + " dépasse ce qu'une voie peut mesurer.");
    }
    channel.samples.push_back(static_cast<float>(volts));
    return std::nullopt;
  }
  case Cell::Kind::clipped:
    ++channel.clipped;
    break;
  case Cell::Kind::missing:
  case Cell::Kind::empty:
    ++channel.missing;
    break;
  case Cell::Kind::digital:
  case Cell::Kind::text:
    return at_line(number, quoted(text) + " n'est pas un nombre.");
  }
  // Clipped, missing and empty cells each still add a NaN, so every channel keeps one sample per
  // row.
  channel.samples.push_back(std::numeric_limits<float>::quiet_NaN());
  return std::nullopt;
}

std::optional<Refusal> TextReader::data_row(std::size_t number, std::string_view line) {
  split_cells(line, separator_, kMaxColumns, cells_);
  if (cells_.empty()) {
    return std::nullopt; // a blank line, or a footer of empty cells
  }
  if (cells_.size() > kMaxColumns) {
    return at_line(number, "plus de " + std::to_string(kMaxColumns) +
                               " colonnes : ce n'est pas une capture d'oscilloscope.");
  }
  // Widths must match exactly; the message adds "tronquée" only when the row is shorter.
  if (cells_.size() != width_) {
    return at_line(number, plural(cells_.size(), "valeur") + " au lieu de " +
                               std::to_string(width_) +
                               (cells_.size() < width_ ? " : la ligne est tronquée." : "."));
  }
  // Each channel may hold at most min(kMaxPoints, kMaxSamples / channels) points; the row that
  // would go past that is refused.
  const std::size_t most = std::min(kMaxPoints, kMaxSamples / capture_.channels.size());
  if (capture_.points() >= most) {
    return at_line(number, "plus de " + std::to_string(most) +
                               " points : le programme n'en lit pas davantage.");
  }
  keys_beside(cells_);
  std::size_t channel = 0;
  // Channel columns map in order onto capture_.channels, the order commit created them in.
  for (std::size_t i = first_column_; i < width_; ++i) {
    const Column &column = columns_.columns[i];
    if (column.role == Role::channel) {
      if (auto refusal = sample(number, cells_[i], column, capture_.channels[channel++])) {
        return refusal;
      }
    } else if (column.role == Role::time || column.role == Role::index) {
      const Cell cell = read_cell(cells_[i], decimal_comma_with(separator_));
      if (cell.kind != Cell::Kind::number) {
        return at_line(number, quoted(cells_[i]) + " n'est pas un temps.");
      }
      double time = cell.value * (column.unit ? column.unit->factor : 1.0);
      // An index gives start + index * increment, falling back to the header's interval, then to
      // 1: start 0, interval 2e-6 and index 5 give 1e-5.
      if (column.role == Role::index) {
        time = columns_.start.value_or(0) +
               cell.value * columns_.increment.value_or(settings_.interval.value_or(1));
      }
      // Only the first backwards line is kept, for the refusal.
      if (backwards_line_ == 0 && !times_.empty() && time < times_.back()) {
        backwards_line_ = number;
      }
      repeats_ = repeats_ || (!times_.empty() && time == times_.back());
      times_.push_back(time);
    }
  }
  return std::nullopt;
}

Result<Capture> TextReader::finish() {
  capture_.family = clues_.family();
  std::size_t number = 0;
  for (Channel &channel : capture_.channels) {
    ++number;
    if (channel.name.empty()) {
      // An unnamed lone channel takes the header's source; others become "Voie 1", "Voie 2", and
      // so on.
      channel.name = capture_.channels.size() == 1 && !settings_.source.empty()
                         ? settings_.source
                         : "Voie " + std::to_string(number);
    }
    if (channel.file_unit.empty() && !settings_.vertical_units.empty()) {
      // The Tektronix's and Owon's unit is a setting, known once the keys are read.
      channel.file_unit = settings_.vertical_units;
      const auto unit = unit_of(channel.file_unit);
      channel.unit = unit ? unit->base : channel.file_unit;
      if (unit && unit->factor != 1) {
        // Samples already stored are rescaled now that the setting's unit is known.
        for (float &value : channel.samples) {
          value = static_cast<float>(value * unit->factor);
        }
      }
    } else if (channel.file_unit.empty()) {
      channel.unit = "V"; // what a scope's column holds when nothing says
    }
  }
  const bool index =
      columns_.columns.end() != std::find_if(columns_.columns.begin(), columns_.columns.end(),
                                             [](const Column &c) { return c.role == Role::index; });
  // No times, or an index with nothing to scale it: only the header's interval can give a time
  // base, else the default stays.
  if (times_.empty() || (index && !columns_.increment && !settings_.interval)) {
    if (settings_.interval) {
      capture_.time = {TimeBase::Kind::uniform, 0, *settings_.interval, {}};
    }
    return std::move(capture_);
  }
  const double start = times_.front();
  // Rows that repeat a time (written with too few digits) or run backwards:
  // the header's interval, when it gives one, says more than they do.
  if ((repeats_ || backwards_line_ != 0) && settings_.interval) {
    capture_.time = {TimeBase::Kind::uniform, start, *settings_.interval, {}};
  } else if (auto fitted = fit_time_base(std::move(times_))) {
    capture_.time = std::move(*fitted);
  } else {
    // Without a fit, the refusal points at the first backwards line, or at the first data line.
    return at_line(backwards_line_ ? backwards_line_ : first_data_line_,
                   "le temps ne croît pas, et l'en-tête ne donne pas l'intervalle entre deux "
                   "points.");
  }
  return std::move(capture_);
}

Result<Capture> TextReader::read() {
  std::string line;
  std::size_t lines = 0;
  for (;;) {
    const LineReader::Status status = lines_.next(line);
    if (status == LineReader::Status::end) {
      break;
    }
    if (status == LineReader::Status::too_long) {
      return at_line(lines_.number(), "la ligne dépasse " + std::to_string(kMaxLineLength) +
                                          " caractères : ce n'est pas une capture d'oscilloscope.");
    }
    // A NUL byte marks the file as binary, whatever its other lines hold.
    if (line.find('\0') != std::string::npos) {
      return at_line(lines_.number(), "un octet nul : c'est un fichier binaire, pas du texte.");
    }
    // Blank lines are skipped and not counted.
    if (trimmed(line).empty()) {
      continue;
    }
    ++lines;
    auto refusal = committed_ ? data_row(lines_.number(), line) : candidate(std::move(line));
    if (refusal) {
      return *refusal;
    }
  }
  if (lines == 0) {
    return Refusal{"Le fichier est vide."};
  }
  // A lone row of numbers cannot make a curve.
  if (!committed_ && pending_.size() == 1) {
    return at_line(pending_.front().number,
                   "une seule ligne de nombres : il en faut au moins deux pour une courbe.");
  }
  if (!committed_ && pending_.empty()) {
    return Refusal{"Le fichier n'a pas de données : aucune suite de lignes de nombres sous ses " +
                   plural(header_lines_, "ligne") + " d'en-tête."};
  }
  // A run shorter than kRunToCommit at the end of the file is taken as the data.
  if (!committed_) {
    if (auto refusal = commit()) {
      return *refusal;
    }
  }
  return finish();
}

} // namespace

// `already_read` holds bytes already taken from `in`, given to LineReader along with the stream.
Result<Capture> read_text_capture(std::istream &in, std::string_view already_read) {
  return TextReader(in, already_read).read();
}

} // namespace capture
