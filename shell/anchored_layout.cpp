#include "shell/anchored_layout.h"

#include "shell/window_dpi.h"

#include <algorithm>
#include <cmath>

void AnchoredLayout::record(HWND dialog, std::span<const Anchor> anchors, SIZE least_units) {
  places_.clear();
  GetClientRect(dialog, &client_);
  RECT window{};
  GetWindowRect(dialog, &window);
  smallest_ = POINT{window.right - window.left, window.bottom - window.top};
  shrink_ = POINT{0, 0};
  if (least_units.cx > 0 && least_units.cy > 0) {
    RECT least{0, 0, least_units.cx, least_units.cy};
    MapDialogRect(dialog, &least);
    shrink_ = POINT{std::max(LONG{0}, client_.right - client_.left - least.right),
                    std::max(LONG{0}, client_.bottom - client_.top - least.bottom)};
    smallest_.x -= shrink_.x;
    smallest_.y -= shrink_.y;
  }
  for (const Anchor &anchor : anchors) {
    if (const HWND control = GetDlgItem(dialog, anchor.control)) {
      places_.push_back({anchor.control, anchor.follow, client_place(dialog, control)});
    }
  }
  recorded_ = true;
  recorded_dpi_ = window_dpi(dialog);
  recorded_places_ = places_;
  recorded_client_ = client_;
  recorded_smallest_ = smallest_;
  recorded_shrink_ = shrink_;
}

void AnchoredLayout::rescale(UINT dpi) {
  if (!recorded_ || dpi == 0) {
    return;
  }
  const auto at_dpi = [&](LONG value) {
    return LONG(std::lround(double(value) * dpi / recorded_dpi_));
  };
  const auto rect_at_dpi = [&](const RECT &rect) {
    return RECT{at_dpi(rect.left), at_dpi(rect.top), at_dpi(rect.right), at_dpi(rect.bottom)};
  };
  places_ = recorded_places_;
  for (Place &place : places_) {
    place.rect = rect_at_dpi(place.rect);
  }
  client_ = rect_at_dpi(recorded_client_);
  shrink_ = POINT{at_dpi(recorded_shrink_.x), at_dpi(recorded_shrink_.y)};
  narrow_ = recorded_narrow_;
  for (Place &place : narrow_) {
    place.rect = rect_at_dpi(place.rect);
  }
  narrow_width_ = at_dpi(recorded_narrow_width_);
  // The least client area follows the scale; the frame around it is the
  // system's, which may not (Wine's stays at the system's scale).
  const LONG least_width = recorded_narrow_.empty()
                               ? recorded_client_.right - recorded_client_.left - recorded_shrink_.x
                               : recorded_narrow_width_;
  const LONG least_height = recorded_client_.bottom - recorded_client_.top - recorded_shrink_.y;
  smallest_ = POINT{recorded_smallest_.x - least_width + at_dpi(least_width),
                    recorded_smallest_.y - least_height + at_dpi(least_height)};
}

void AnchoredLayout::record_narrow(HWND dialog, std::span<const NarrowPlace> places,
                                   int least_width) {
  narrow_.clear();
  for (const NarrowPlace &place : places) {
    // Back at the template's width, a control the template keeps still
    // returns to its place there.
    const bool anchored = std::any_of(places_.begin(), places_.end(),
                                      [&](const Place &p) { return p.control == place.control; });
    if (const HWND control = GetDlgItem(dialog, place.control); control && !anchored) {
      places_.push_back({place.control, 0, client_place(dialog, control)});
    }
    RECT rect{place.x, place.y, place.x + place.width, place.y + place.height};
    MapDialogRect(dialog, &rect);
    narrow_.push_back({place.control, place.follow, rect});
  }
  RECT least{0, 0, least_width, 0};
  MapDialogRect(dialog, &least);
  narrow_width_ = std::min(least.right, client_.right - client_.left);
  smallest_.x -= client_.right - client_.left - narrow_width_;
  // A new scale starts again from the arrangements as made, narrow one too.
  if (recorded_) {
    recorded_places_ = places_;
    recorded_smallest_ = smallest_;
    recorded_narrow_ = narrow_;
    recorded_narrow_width_ = narrow_width_;
  }
}

void AnchoredLayout::place_all(HWND dialog, const std::vector<Place> &places, POINT base, int width,
                               int height, POINT shrink) {
  // Negative when the dialog is smaller than the arrangement, as far as its
  // least size lets it be.
  const int wider = std::max(-int(shrink.x), width - int(base.x));
  const int taller = std::max(-int(shrink.y), height - int(base.y));
  for (const Place &place : places) {
    RECT rect = place.rect;
    if (place.follow & kMovesRight) {
      rect.left += wider;
      rect.right += wider;
    }
    if (place.follow & kMovesDown) {
      rect.top += taller;
      rect.bottom += taller;
    }
    if (place.follow & kGrowsWider) {
      rect.right += wider;
    }
    if (place.follow & kGrowsTaller) {
      rect.bottom += taller;
    }
    SetWindowPos(GetDlgItem(dialog, place.control), nullptr, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void AnchoredLayout::apply(HWND dialog, int width, int height) const {
  if (!recorded_) {
    return; // the system sizes the dialog before WM_INITDIALOG
  }
  const POINT client{client_.right - client_.left, client_.bottom - client_.top};
  if (!narrow_.empty() && width < client.x) {
    place_all(dialog, narrow_, POINT{narrow_width_, client.y}, width, height, POINT{0, 0});
  } else {
    place_all(dialog, places_, client, width, height, shrink_);
  }
  InvalidateRect(dialog, nullptr, TRUE);
}

void AnchoredLayout::limit(MINMAXINFO &limits) const {
  if (recorded_) {
    limits.ptMinTrackSize = smallest_;
  }
}
