/*
 * Computes all geometry from one table of rectangles drawn at factor 1. The shown parts of the
 * column are merged once into rows, and a part's new top follows from the heights of the rows
 * above it. The panel's least size is then read off the placed parts, while placing the window
 * works on plain sizes and uses neither table nor rows.
 */
#include "FrameLayout.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using layout::Part;
using layout::Rect;

struct Drawn {
    Part part;
    Rect rect;
    bool shown;  // shown at start-up; the hidden parts take no room in the column
};

constexpr int CANVAS_X = 218, CANVAS_Y = 39;

// clang-format off
constexpr Drawn DRAWN[] = {
    {Part::COUNT_CAPTION,   {25, 67, CANVAS_X - 25, 14},  true},
    {Part::COUNT_BOX,       {25, 95, 66, 19},             true},
    {Part::COUNT_OK,        {112, 91, 35, 26},            true},
    {Part::POINTS_HINT,     {24, 138, 157 - 24, 14},      true},   // up to the points' OK
    {Part::POINTS_OK,       {157, 135, 36, 25},           true},
    {Part::DEGREE_CAPTION,  {25, 174, CANVAS_X - 25, 14}, true},
    {Part::DEGREE_SPIN,     {21, 201, 83, 24},            true},
    {Part::DEGREE_OK,       {125, 200, 39, 25},           true},
    {Part::KNOT_CAPTION,    {12, 253, CANVAS_X - 12, 14}, false},
    {Part::KNOT_BOX,        {9, 292, 173, 22},            false},
    {Part::KNOT_OK,         {155, 333, 34, 26},           false},
    {Part::UNIF_REF,        {15, 326, 75, 25},            true},
    {Part::CLEAR,           {21, 436, 75, 24},            true},
    {Part::ROTATION,        {22, 475, 66, 18},            false},
    {Part::ZOOM,            {22, 507, 65, 16},            false},
    {Part::READOUT_CAPTION, {23, 540, CANVAS_X - 23, 14}, true},
    {Part::READOUT,         {27, 573, CANVAS_X - 27, 14}, true},
    {Part::SCRATCH_LABEL,   {23, 609, CANVAS_X - 23, 14}, false},
    {Part::CANVAS,          {CANVAS_X, CANVAS_Y, layout::CANVAS_SIDE, layout::CANVAS_SIDE}, true},
};
// clang-format on

const Drawn& find(Part part) {
    // The result is dereferenced unchecked, so each Part needs an entry in DRAWN.
    return *std::find_if(std::begin(DRAWN), std::end(DRAWN),
                         [part](const Drawn& d) { return d.part == part; });
}

// A row of the column: the shown parts whose heights overlap, as one band from the highest top
// to the lowest bottom.
struct Row {
    int top, bottom;
};

struct Rows {
    Row rows[std::size(DRAWN)];
    int count = 0;
};

Rows columnRows() {
    Rows r;
    for (const Drawn& d : DRAWN) {
        if (!d.shown || d.part == Part::CANVAS) continue;
        Row band{d.rect.y, d.rect.y + d.rect.height};
        // Merge every row this band overlaps into it, then keep the rows in order.
        int kept = 0;
        for (int i = 0; i < r.count; ++i) {
            const Row& row = r.rows[i];
            // Strict comparisons: bands that only touch stay separate rows. The count box (95 to
            // 114) and its OK (91 to 117) become one row, 91 to 117.
            if (row.bottom > band.top && row.top < band.bottom) {
                // Rows kept so far are disjoint, so widening the band by one of them cannot make
                // it reach a row already passed over.
                band = {std::min(band.top, row.top), std::max(band.bottom, row.bottom)};
            } else {
                r.rows[kept++] = row;
            }
        }
        r.rows[kept++] = band;
        r.count = kept;
        std::sort(r.rows, r.rows + r.count,
                  [](const Row& a, const Row& b) { return a.top < b.top; });
    }
    return r;
}

// Filled during static initialisation, so rowTop and placed must not be called from another file's
// static initialiser, where the count may still be 0.
const Rows ROWS = columnRows();

}  // namespace

Rect layout::drawn(Part part) { return find(part).rect; }

Rect layout::placed(Part part, double factor) {
    const Rect r = drawn(part);
    if (part == Part::CANVAS) return {scaled(r.x, factor), r.y, r.width, r.height};
    return {scaled(r.x, factor), rowTop(r.y, factor), scaled(r.width, factor),
            scaled(r.height, factor)};
}

double layout::scaleToFit(std::initializer_list<TextFit> fits) {
    double factor = 1.0;
    for (const TextFit& fit : fits) {
        // A text of 120 in a room of 100 asks for 1.2. Fits without room are skipped, which also
        // avoids dividing by zero.
        if (fit.room > 0) factor = std::max(factor, double(fit.extent) / fit.room);
    }
    return factor;
}

int layout::scaled(int length, double factor) {
    return static_cast<int>(std::lround(length * factor));
}

// Only rows ending at or above y count, so parts sharing a row move by the same amount. The sum is
// rounded once, so that rounding does not add up row by row: at 1.5 the degree caption at 174 has
// 14 + 26 + 25 = 65 above it and moves by 33 to 207.
int layout::rowTop(int y, double factor) {
    int above = 0;
    for (int i = 0; i < ROWS.count; ++i) {
        if (ROWS.rows[i].bottom <= y) above += ROWS.rows[i].bottom - ROWS.rows[i].top;
    }
    return y + static_cast<int>(std::lround((factor - 1.0) * above));
}

// The width comes from the canvas alone, the height from the lowest shown part. At 1 that is the
// canvas, ending at 616, which gives 850 by 648; at 1.5 the readout ends lower, at 678.
layout::Size layout::panelNeeded(double factor) {
    int columnBottom = 0;
    for (const Drawn& d : DRAWN) {
        if (!d.shown) continue;
        const Rect r = placed(d.part, factor);
        columnBottom = std::max(columnBottom, r.y + r.height);
    }
    const Rect canvas = placed(Part::CANVAS, factor);
    return {canvas.x + canvas.width + scaled(MARGIN_RIGHT, factor),
            columnBottom + scaled(MARGIN_BOTTOM, factor)};
}

layout::Placement layout::placeWindow(const Rect& workArea, Size decorations, Size outer,
                                      Size least) {
    const auto fitted = [](int outerLength, int added, int leastLength, int room) {
        // The cap comes last, so the work area wins over least: outer 866, added 10, least 850 and
        // room 800 give 790.
        return std::min(std::max(outerLength - added, leastLength), room - added);
    };
    const Size client{fitted(outer.width, decorations.width, least.width, workArea.width),
                      fitted(outer.height, decorations.height, least.height, workArea.height)};
    const auto centred = [](int start, int room, int length) {
        return start + std::max(0, room - length) / 2;
    };
    // The decorations are added back so that the outer frame is centred, not the client area.
    return {client, centred(workArea.x, workArea.width, client.width + decorations.width),
            centred(workArea.y, workArea.height, client.height + decorations.height)};
}
