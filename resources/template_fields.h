#pragma once

// The edit fields of one of the program's dialogs as its compiled template
// holds them: their texts by control, in Windows-1252, as the dialog opens.
// For whatever drives the engine without a window.

#include <map>
#include <string>

// Throws std::runtime_error when the resources hold no such dialog.
std::map<int, std::string> template_field_texts(int dialog);
