#pragma once
// Points, lines, boxes, filled boxes and circles. Real arguments are rounded
// halves to even; a colour of -1 means the text colour.

namespace shootz {

void plotPoint(double x, double y);
void drawLine(double x1, double y1, double x2, double y2, double colour);
void drawBox(double x1, double y1, double x2, double y2, double colour);
void fillBox(double x1, double y1, double x2, double y2, double colour);
void drawCircle(double centreX, double centreY, double radius, double colour);

// The game's line rule, clipped to the screen, without charging the call:
// turtle strokes draw with it too. Returns the pixels set.
long rasterLine(int x1, int y1, int x2, int y2, int colour);

}  // namespace shootz
