#pragma once

// Who opens the documents ShellExecuteW is given: the desktop, or a test.

#include <string>

using DocumentOpener = bool (*)(const std::wstring &path);

// A null opener brings back the desktop.
void set_document_opener(DocumentOpener open);
