/*
 * Fits a figure to a window's pixels and applies the user's zoom and pan: scale multiplies the fit
 * by zoom_, and origin_ is the figure's point at the window's top-left corner. zoom_at and move_by
 * change that state and then call keep_in_view to clamp origin_. viewed_figure turns the same
 * scale and origin into a shifted, scaled copy of the figure for drawing.
 */
#include "shell/figure_view.h"

#include <algorithm>
#include <cmath>

double FigureView::scale(double window_width, double window_height, const Figure &figure) const {
  // A figure with no width or height gets a scale of 1, so nothing divides by zero.
  if (figure.width <= 0 || figure.height <= 0) {
    return 1;
  }
  // For example, an 800×600 window and a 400×400 figure fit at min(2, 1.5) = 1.5, and a zoom of 2
  // makes that 3.
  return zoom_ * std::min(window_width / figure.width, window_height / figure.height);
}

void FigureView::keep_in_view(double window_width, double window_height, const Figure &figure) {
  const double factor = scale(window_width, window_height, figure);
  // Past the figure's far edge only as far as the window is larger than it.
  const double widest = std::max(0.0, figure.width - window_width / factor);
  const double tallest = std::max(0.0, figure.height - window_height / factor);
  // When the window shows the whole figure, both bounds are 0 and the origin stays at the corner.
  origin_ = {std::clamp(origin_.x, 0.0, widest), std::clamp(origin_.y, 0.0, tallest)};
}

void FigureView::zoom_at(double notches, double x, double y, double window_width,
                         double window_height, const Figure &figure) {
  const double before = scale(window_width, window_height, figure);
  // Zooming about the pointer, worked through: origin 0, x = 100 and a scale of 1.5 give 66.7.
  // After a notch the scale is 1.875, so the origin becomes 66.7 − 53.3 = 13.3.
  const FigurePoint under{origin_.x + x / before, origin_.y + y / before};
  zoom_ = std::clamp(zoom_ * std::pow(kNotchZoom, notches), 1.0, kMostZoom);
  const double after = scale(window_width, window_height, figure);
  origin_ = {under.x - x / after, under.y - y / after};
  keep_in_view(window_width, window_height, figure);
}

void FigureView::move_by(double dx, double dy, double window_width, double window_height,
                         const Figure &figure) {
  const double factor = scale(window_width, window_height, figure);
  // Window pixels are divided into figure units. A drag to the right moves the origin left, so the
  // figure follows the pointer.
  origin_ = {origin_.x - dx / factor, origin_.y - dy / factor};
  keep_in_view(window_width, window_height, figure);
}

Figure viewed_figure(const Figure &figure, const FigureView &view, double window_width,
                     double window_height) {
  const double factor = view.scale(window_width, window_height, figure);
  Figure shown = scaled_figure(figure, factor);
  // The origin is in figure units, so it is scaled to the shown figure's pixels.
  const FigurePoint shift{view.origin().x * factor, view.origin().y * factor};
  for_each_point(shown, [shift](FigurePoint &p) { p = {p.x - shift.x, p.y - shift.y}; });
  return shown;
}
