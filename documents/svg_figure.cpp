#include "documents/svg_figure.h"
#include "documents/xml_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string escaped(const std::string &text) { return xml_escaped(text); }

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string colour(Colour c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

std::string stroke(const Stroke &s) {
  return " fill=\"none\" stroke=\"" + colour(s.colour) + "\" stroke-width=\"" + number(s.width) +
         "\"" + (s.dashed ? " stroke-dasharray=\"6 4\"" : "");
}

constexpr const char *kAnchors[] = {"start", "middle", "end"};

} // namespace

std::string svg_document(const Figure &figure, const std::string &title) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(figure.width) + "\" height=\"" + number(figure.height) +
                    "\" viewBox=\"0 0 " + number(figure.width) + " " + number(figure.height) +
                    "\">\n<title>" + escaped(title) + "</title>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"" + colour(figure.background) + "\"/>\n";
  for (const FigureBand &band : figure.bands) {
    svg += "<rect x=\"" + number(std::min(band.from.x, band.to.x)) + "\" y=\"" +
           number(std::min(band.from.y, band.to.y)) + "\" width=\"" +
           number(std::abs(band.to.x - band.from.x)) + "\" height=\"" +
           number(std::abs(band.to.y - band.from.y)) + "\" fill=\"" + colour(band.fill) + "\"/>\n";
  }
  for (const FigureArea &area : figure.areas) {
    svg += "<polygon points=\"";
    for (std::size_t i = 0; i < area.outline.size(); ++i) {
      svg += (i ? " " : "") + number(area.outline[i].x) + "," + number(area.outline[i].y);
    }
    svg += "\" fill=\"" + colour(area.fill) + "\" fill-opacity=\"" + number(area.opacity) +
           "\" stroke=\"none\"/>\n";
  }
  for (const FigureLine &line : figure.lines) {
    svg += "<line x1=\"" + number(line.from.x) + "\" y1=\"" + number(line.from.y) + "\" x2=\"" +
           number(line.to.x) + "\" y2=\"" + number(line.to.y) + "\"" + stroke(line.stroke) + "/>\n";
  }
  for (const FigurePolyline &polyline : figure.polylines) {
    svg += "<polyline points=\"";
    for (std::size_t i = 0; i < polyline.points.size(); ++i) {
      svg += (i ? " " : "") + number(polyline.points[i].x) + "," + number(polyline.points[i].y);
    }
    svg += "\"" + stroke(polyline.stroke) + " stroke-linejoin=\"round\"/>\n";
  }
  for (const FigureText &text : figure.texts) {
    svg += "<text x=\"" + number(text.at.x) + "\" y=\"" + number(text.at.y) +
           "\" font-family=\"Tahoma, 'DejaVu Sans', sans-serif\" font-size=\"" + number(text.size) +
           "\" fill=\"" + colour(text.colour) + "\" text-anchor=\"" +
           kAnchors[static_cast<int>(text.anchor)] + "\"";
    if (text.vertical) {
      svg += " transform=\"rotate(-90 " + number(text.at.x) + " " + number(text.at.y) + ")\"";
    }
    svg += ">" + escaped(text.text) + "</text>\n";
  }
  return svg + "</svg>\n";
}
