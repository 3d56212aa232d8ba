#pragma once

// The popup menus and save-file dialogs open at this moment, for the test
// support; each runs in a modal loop of its own.

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>

#include <vector>

// In opening order.
const std::vector<QPointer<QMenu>> &open_menus();
const std::vector<QPointer<QFileDialog>> &open_file_dialogs();
// The save-file dialog's question before it replaces a file.
const std::vector<QPointer<QMessageBox>> &open_replace_questions();
