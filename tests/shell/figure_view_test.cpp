// The part of a figure a window shows: fitted as it opens, zoomed at the
// pointer by Ctrl and the wheel, moved by a drag, never out of view.

#include "shell/figure_view.h"

#include <gtest/gtest.h>

namespace {

// A figure in a window of its proportions, half its size.
const Figure kFigure{1200, 600, {255, 255, 255}, {}, {}, {}, {}, {}};
constexpr double kWidth = 600, kHeight = 300;

// Where the figure's point shows in the window.
FigurePoint shown_at(const FigureView &view, FigurePoint point) {
  const double scale = view.scale(kWidth, kHeight, kFigure);
  return {(point.x - view.origin().x) * scale, (point.y - view.origin().y) * scale};
}

TEST(FigureView, OpensWithTheWholeFigureFitted) {
  const FigureView view;
  EXPECT_DOUBLE_EQ(view.scale(kWidth, kHeight, kFigure), 0.5);
  EXPECT_DOUBLE_EQ(view.scale(600, 400, kFigure), 0.5);     // the width decides
  EXPECT_DOUBLE_EQ(view.scale(600, 200, kFigure), 1.0 / 3); // the height decides
  EXPECT_DOUBLE_EQ(shown_at(view, {1200, 600}).x, kWidth);
}

TEST(FigureView, CtrlAndTheWheelZoomAtThePointerWithinBounds) {
  struct Case {
    const char *what;
    double notches, x, y;
    double zoom;       // after
    FigurePoint under; // the figure's point that stays under the pointer
  };
  const Case cases[] = {
      {"two notches in at the centre", 2, 300, 150, 1.5625, {600, 300}},
      {"one notch in near a corner", 1, 100, 50, 1.25, {200, 100}},
      {"out from the fit: stays fitted", -3, 300, 150, 1, {600, 300}},
      {"far in: no closer than the most", 40, 300, 150, FigureView::kMostZoom, {600, 300}},
  };
  for (const Case &c : cases) {
    FigureView view;
    view.zoom_at(c.notches, c.x, c.y, kWidth, kHeight, kFigure);
    EXPECT_DOUBLE_EQ(view.zoom(), c.zoom) << c.what;
    if (c.zoom > 1) {
      const FigurePoint at = shown_at(view, c.under);
      EXPECT_NEAR(at.x, c.x, 1e-9) << c.what;
      EXPECT_NEAR(at.y, c.y, 1e-9) << c.what;
    }
  }
}

TEST(FigureView, ADragMovesTheDrawingButNeverOutOfView) {
  FigureView view;
  view.zoom_at(4, 0, 0, kWidth, kHeight, kFigure); // 2,44 times: the top left corner in view
  const double scale = view.scale(kWidth, kHeight, kFigure);
  view.move_by(-100, -50, kWidth, kHeight, kFigure); // dragged up and to the left
  EXPECT_NEAR(view.origin().x, 100 / scale, 1e-9);
  EXPECT_NEAR(view.origin().y, 50 / scale, 1e-9);
  view.move_by(1e6, 1e6, kWidth, kHeight, kFigure); // past the top left
  EXPECT_DOUBLE_EQ(view.origin().x, 0);
  EXPECT_DOUBLE_EQ(view.origin().y, 0);
  view.move_by(-1e6, -1e6, kWidth, kHeight, kFigure); // past the bottom right
  const FigurePoint far = shown_at(view, {1200, 600});
  EXPECT_NEAR(far.x, kWidth, 1e-9);
  EXPECT_GE(far.y, kHeight - 1e-9);
  // Fitted, the drawing does not move.
  view.fit();
  view.move_by(-200, -200, kWidth, kHeight, kFigure);
  EXPECT_DOUBLE_EQ(view.origin().x, 0);
  EXPECT_DOUBLE_EQ(view.origin().y, 0);
}

TEST(FigureView, TheViewedFigureIsScaledAndMovedAsTheViewSays) {
  Figure figure = kFigure;
  figure.texts.push_back({{600, 300}, "R1", {0, 0, 0}, TextAnchor::start, 12, false});
  FigureView view;
  view.zoom_at(2, 300, 150, kWidth, kHeight, figure);
  const Figure shown = viewed_figure(figure, view, kWidth, kHeight);
  const FigurePoint expected = shown_at(view, {600, 300});
  EXPECT_NEAR(shown.texts[0].at.x, expected.x, 1e-9);
  EXPECT_NEAR(shown.texts[0].at.y, expected.y, 1e-9);
  EXPECT_NEAR(shown.texts[0].size, 12 * view.scale(kWidth, kHeight, figure), 1e-9);
}

} // namespace
