#pragma once

// The message boxes open at this moment, for the test support.

#include "win32.h"

#include <QByteArray>
#include <QMessageBox>
#include <QPointer>

#include <vector>

struct OpenBox {
  QPointer<QMessageBox> box;
  HWND owner;
  QByteArray text;
  QByteArray caption;
};

// In opening order.
const std::vector<OpenBox> &open_boxes();
