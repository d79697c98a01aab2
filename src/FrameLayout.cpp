#include "FrameLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The shown rows of the control column as drawn, top to bottom: each row's top and height.
struct Row {
    int top, height;
};
constexpr Row ROWS[] = {
    {67, 14},   // the count's caption
    {91, 26},   // the count box and its OK
    {135, 25},  // the points' hint and OK
    {174, 14},  // the degree's caption
    {200, 26},  // the degree's spin and OK
    {326, 25},  // Unif. Ref.
    {436, 24},  // Obrisi
    {540, 14},  // the readout's caption
    {573, 14},  // the readout
};

}  // namespace

double layout::scaleToFit(std::initializer_list<TextFit> fits) {
    double factor = 1.0;
    for (const TextFit& fit : fits) {
        if (fit.room > 0) factor = std::max(factor, double(fit.extent) / fit.room);
    }
    return factor;
}

int layout::scaled(int length, double factor) {
    return static_cast<int>(std::lround(length * factor));
}

int layout::rowTop(int y, double factor) {
    int above = 0;
    for (const Row& row : ROWS) {
        if (row.top + row.height <= y) above += row.height;
    }
    return y + static_cast<int>(std::lround((factor - 1.0) * above));
}

layout::Size layout::panelNeeded(double factor) {
    const Row& last = ROWS[std::size(ROWS) - 1];
    const int columnBottom = rowTop(last.top, factor) + scaled(last.height, factor);
    const int canvasBottom = CANVAS_Y + CANVAS_SIDE;
    return {scaled(CANVAS_X, factor) + CANVAS_SIDE + scaled(MARGIN_RIGHT, factor),
            std::max(canvasBottom, columnBottom) + scaled(MARGIN_BOTTOM, factor)};
}
