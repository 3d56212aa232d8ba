#pragma once

// The objects behind the GDI handles: pens, brushes, fonts, bitmaps and the
// device contexts that draw with them on a QPainter.

#include "win32_ui.h"

#include <QFont>
#include <QImage>

class QPaintDevice;
class QPainter;

// A device context on a widget being painted, for BeginPaint.
HDC open_paint_dc(QPaintDevice *device);
void close_paint_dc(HDC dc);

// The image of a bitmap; a null image for an unknown handle.
QImage bitmap_image(HBITMAP bitmap);

// The font of a handle from CreateFontW; nullptr for an unknown one.
const QFont *font_of(HFONT font);
// A handle for a font made elsewhere (a dialog's), to delete with DeleteObject.
HFONT font_handle(const QFont &font);

// What the device context draws with; nullptr for an unknown handle or a
// memory context without a bitmap yet.
QPainter *painter_of(HDC dc);
