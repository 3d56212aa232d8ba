#pragma once

// A figure as a self-contained SVG document.

#include <string>

#include "documents/figure.h"

std::string svg_document(const Figure &figure, const std::string &title);
