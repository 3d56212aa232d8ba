#pragma once

// A picture as a list of shapes, in pixels from the top left: what the
// program draws on screen and what the files hold are the same description.

#include <algorithm>
#include <string>
#include <vector>

struct Colour {
  unsigned char red, green, blue;
};

// The paper and the ink of every figure the program draws.
inline constexpr Colour kFigurePaper{255, 255, 255};
inline constexpr Colour kFigureInk{32, 32, 32};

struct Stroke {
  Colour colour;
  double width;
  bool dashed;
};

struct FigurePoint {
  double x, y;
};

struct FigureLine {
  FigurePoint from, to;
  Stroke stroke;
};

struct FigurePolyline {
  std::vector<FigurePoint> points;
  Stroke stroke;
};

// A pale rectangle under everything else: a window the curves are judged by.
struct FigureBand {
  FigurePoint from, to; // opposite corners
  Colour fill;
};

// A see-through region inside a closed outline, under the lines: where a
// spread of curves lies, with what is behind it showing through.
struct FigureArea {
  std::vector<FigurePoint> outline;
  Colour fill;
  double opacity; // from 0 (unseen) to 1 (hides what is under it)
};

enum class TextAnchor { start, middle, end };

struct FigureText {
  FigurePoint at;   // the baseline's point the anchor names
  std::string text; // UTF-8
  Colour colour;
  TextAnchor anchor;
  double size;   // pixels
  bool vertical; // read from bottom to top
};

struct Figure {
  double width, height;
  Colour background;
  std::vector<FigureLine> lines;
  std::vector<FigurePolyline> polylines;
  std::vector<FigureText> texts;
  std::vector<FigureBand> bands; // drawn first, over the background
  std::vector<FigureArea> areas; // over the bands, under the lines
};

// How wide a text of `size` pixels may be drawn, reckoned from its letters
// at a generous average advance, so that the reckoning holds the text in any
// of the sans-serif faces that draw it (the dialog's, a browser's): for
// placing labels and breaking lines without the face's metrics.
inline double estimated_text_width(const std::string &utf8, double size) {
  constexpr double kAdvancePerSize = 0.6;
  double letters = 0;
  for (const char c : utf8) {
    letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80; // not a continuation byte
  }
  return letters * kAdvancePerSize * size;
}

// Every point the figure places, each of its shapes' and its texts' anchors.
template <typename Visit> void for_each_point(Figure &figure, Visit visit) {
  for (FigureLine &line : figure.lines) {
    visit(line.from);
    visit(line.to);
  }
  for (FigurePolyline &polyline : figure.polylines) {
    for (FigurePoint &point : polyline.points) {
      visit(point);
    }
  }
  for (FigureText &text : figure.texts) {
    visit(text.at);
  }
  for (FigureBand &band : figure.bands) {
    visit(band.from);
    visit(band.to);
  }
  for (FigureArea &area : figure.areas) {
    for (FigurePoint &point : area.outline) {
      visit(point);
    }
  }
}

// The same figure `factor` times as large, strokes and text included: a
// drawing made for print, fitted to a window.
inline Figure scaled_figure(Figure figure, double factor) {
  figure.width *= factor;
  figure.height *= factor;
  for_each_point(figure, [factor](FigurePoint &p) { p = {p.x * factor, p.y * factor}; });
  for (FigureLine &line : figure.lines) {
    line.stroke.width *= factor;
  }
  for (FigurePolyline &polyline : figure.polylines) {
    polyline.stroke.width *= factor;
  }
  for (FigureText &text : figure.texts) {
    text.size *= factor;
  }
  return figure;
}

// The same figure moved and cut to what it draws, labels included (their
// width reckoned as estimated_text_width does), with `margin` pixels round
// it: a drawing made for a window, printed as large as a page allows.
inline Figure cropped_figure(Figure figure, double margin) {
  double left = figure.width, top = figure.height, right = 0, bottom = 0;
  const auto take = [&](FigurePoint p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  };
  for (const FigureLine &line : figure.lines) {
    take(line.from);
    take(line.to);
  }
  for (const FigurePolyline &polyline : figure.polylines) {
    for (const FigurePoint &point : polyline.points) {
      take(point);
    }
  }
  for (const FigureText &text : figure.texts) {
    const double width = estimated_text_width(text.text, text.size);
    const double start = text.anchor == TextAnchor::start    ? text.at.x
                         : text.anchor == TextAnchor::middle ? text.at.x - width / 2
                                                             : text.at.x - width;
    take({start, text.at.y - 0.8 * text.size});
    take({start + width, text.at.y + 0.25 * text.size});
  }
  for_each_point(figure, [dx = margin - left, dy = margin - top](FigurePoint &p) {
    p = {p.x + dx, p.y + dy};
  });
  figure.width = right - left + 2 * margin;
  figure.height = bottom - top + 2 * margin;
  return figure;
}
