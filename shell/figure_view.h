#pragma once

// What part of a figure a window shows, and how large: the whole of it
// fitted to the window ("Ajuster"), or a closer look the student zooms into
// with Ctrl and the wheel, at the pointer, and moves by dragging or with the
// wheel. Worked out in the window's pixels, without a window.

#include "documents/figure.h"

class FigureView {
public:
  // The figure's pixels to the window's, for a window of that client size.
  double scale(double window_width, double window_height, const Figure &figure) const;
  // The figure's point at the window's top-left corner.
  FigurePoint origin() const { return origin_; }
  double zoom() const { return zoom_; }

  // The wheel turned `notches` with Ctrl held, the pointer at (x, y) in the
  // window: the figure grows or shrinks about the point under it, never
  // smaller than fitted nor larger than kMostZoom times that.
  void zoom_at(double notches, double x, double y, double window_width, double window_height,
               const Figure &figure);
  // The figure moved by (dx, dy) window pixels (a drag, the wheel), kept in
  // view.
  void move_by(double dx, double dy, double window_width, double window_height,
               const Figure &figure);
  // The whole figure fitted to the window, as it opens.
  void fit() { *this = FigureView{}; }

  static constexpr double kMostZoom = 8;
  static constexpr double kNotchZoom = 1.25; // one notch of the wheel

private:
  void keep_in_view(double window_width, double window_height, const Figure &figure);
  double zoom_ = 1;
  FigurePoint origin_{0, 0};
};

// The figure as the window shows it through the view: scaled, moved.
Figure viewed_figure(const Figure &figure, const FigureView &view, double window_width,
                     double window_height);
