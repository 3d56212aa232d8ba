#pragma once

// The "A" calls speak Windows-1252; Qt speaks Unicode. These two functions are
// the only crossing between them, over the program's one code-page table
// (codepage/cp1252.h).

#include <QByteArray>
#include <QString>

// Every byte has a meaning: the five bytes that Windows-1252 leaves undefined
// come back as the control characters of the same number, as the system does.
QString from_1252(const char *text);
QString from_1252(const QByteArray &text);

// A character that Windows-1252 cannot hold becomes "?".
QByteArray to_1252(const QString &text);
