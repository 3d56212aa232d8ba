#pragma once

// A table of a report shown in a list view (report view): its columns made
// once, its rows then rewritten in place, so that a refresh keeps the rows the
// user scrolled to and the one chosen.

#include "platform/win32_ui.h"

#include <string>
#include <vector>

// Sets up the list's columns (full-row selection, grid lines).
void make_list_columns(HWND list, const std::vector<std::string> &headings);

// Fits the columns to their cells and headings again (the last to the list's
// right edge), as after the list was sized.
void fit_list_columns(HWND list, const std::vector<std::string> &headings);

// Writes the rows over the list's, adding or removing rows at the end only,
// then fits the columns to their cells and headings. UTF-8 cells.
void show_list_rows(HWND list, const std::vector<std::string> &headings,
                    const std::vector<std::vector<std::string>> &rows);
