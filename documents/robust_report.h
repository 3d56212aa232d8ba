#pragma once

// The "Conception robuste" part of the standard-parts table, as the dialog
// shows it and the clipboard gets it, and as CSV. UTF-8, lines ended by "\r\n".

#include "engine/robust_design.h"

#include <string>

std::string robust_table(const RobustDesign &design);
std::string robust_csv(const RobustDesign &design);

// What the table says when no robust design could be made.
std::string robust_refusal_table(const std::string &why);
std::string robust_refusal_csv(const std::string &why);
