// Settings files as the system keeps them for a program: "[section]" headers
// and "key=value" lines, names compared without regard to case. Anything
// else in the file (comments, blank lines, lines that mean nothing) is kept
// as it was and never read as a setting, so a damaged file gives defaults.

#include "files/whole_files.h"
#include "win32_ui.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// Larger is no settings file of ours: read as none.
constexpr qint64 kLargestFile = 1 << 20;

QString text_of(LPCWSTR text) { return text ? QString::fromWCharArray(text) : QString(); }

QStringList lines_of(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
    return {};
  }
  QString text = QString::fromUtf8(file.readAll());
  if (text.startsWith(QChar(0xFEFF))) {
    text.remove(0, 1);
  }
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString &line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) {
      line.chop(1);
    }
  }
  if (!lines.isEmpty() && lines.back().isEmpty()) {
    lines.pop_back();
  }
  return lines;
}

// The section a header line opens, or none.
std::optional<QString> header_of(const QString &line) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.contains(QLatin1Char(']'))) {
    return std::nullopt;
  }
  return trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
}

struct KeyLine {
  QString key;
  QString value;
};
std::optional<KeyLine> key_line_of(const QString &line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  if (equals <= 0 || line.trimmed().startsWith(QLatin1Char(';'))) {
    return std::nullopt;
  }
  return KeyLine{line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
}

bool same_name(const QString &a, const QString &b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section's lines are: its header, and the line after its last
// setting (where a new key goes). No header: the section is missing.
struct SectionPlace {
  qsizetype header = -1;
  qsizetype end = -1;
};
SectionPlace find_section(const QStringList &lines, const QString &section) {
  SectionPlace place;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (const std::optional<QString> header = header_of(lines[i])) {
      if (place.header >= 0) {
        break; // the next section
      }
      if (same_name(*header, section)) {
        place = SectionPlace{i, i + 1};
      }
    } else if (place.header >= 0 && !lines[i].trimmed().isEmpty()) {
      place.end = i + 1;
    }
  }
  return place;
}

qsizetype find_key(const QStringList &lines, const SectionPlace &place, const QString &key) {
  for (qsizetype i = place.header + 1; place.header >= 0 && i < place.end; ++i) {
    if (const std::optional<KeyLine> line = key_line_of(lines[i]);
        line && same_name(line->key, key)) {
      return i;
    }
  }
  return -1;
}

DWORD copy_out(const QString &text, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) {
    return 0;
  }
  const std::wstring wide = text.toStdWString();
  const std::size_t length = std::min<std::size_t>(wide.size(), size - 1);
  std::copy_n(wide.data(), length, buffer);
  buffer[length] = 0;
  return DWORD(length);
}

} // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR default_value, LPWSTR value,
                               DWORD size, LPCWSTR file) {
  const QString fallback = text_of(default_value).trimmed();
  if (!section || !key || !file) {
    return copy_out(fallback, value, size);
  }
  const QStringList lines = lines_of(text_of(file));
  const SectionPlace place = find_section(lines, text_of(section));
  const qsizetype found = find_key(lines, place, text_of(key));
  return copy_out(found < 0 ? fallback : key_line_of(lines[found])->value, value, size);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!section || !key || !file) {
    return FALSE;
  }
  const QString path = text_of(file);
  QStringList lines = lines_of(path);
  const SectionPlace place = find_section(lines, text_of(section));
  const qsizetype found = find_key(lines, place, text_of(key));
  const QString line = text_of(key) + QLatin1Char('=') + text_of(value);
  if (!value) {
    if (found < 0) {
      return TRUE; // nothing to remove
    }
    lines.removeAt(found);
  } else if (found >= 0) {
    lines[found] = line;
  } else if (place.header >= 0) {
    lines.insert(place.end, line);
  } else {
    if (!lines.isEmpty()) {
      lines.append(QString());
    }
    lines.append(QLatin1Char('[') + text_of(section) + QLatin1Char(']'));
    lines.append(line);
  }
  const QByteArray content = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
  return write_whole_file(path.toStdString(), std::string_view(content.constData(), content.size()))
             ? FALSE
             : TRUE;
}
