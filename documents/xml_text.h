#pragma once

// Text put into XML or HTML: the characters that would read as markup
// written as entities.

#include <string>
#include <string_view>

std::string xml_escaped(std::string_view text);
