#include "presentation/sdl/smooth_scale.h"

#include <algorithm>
#include <cstring>

namespace shootz {

std::vector<SmoothStep> smoothSteps(int picture, int factor, int final) {
    std::vector<SmoothStep> steps(static_cast<std::size_t>(std::max(final, 0)));
    const std::int64_t enlarged = static_cast<std::int64_t>(picture) * factor;
    const std::int64_t span = 2 * static_cast<std::int64_t>(final);
    for (int o = 0; o < final; ++o) {
        // The output centre (o + 1/2) * enlarged / final, less half a pixel
        // to count from the enlarged pixels' centres, in 1/span pixels.
        std::int64_t at = (2 * static_cast<std::int64_t>(o) + 1) * enlarged - final;
        std::int64_t left = 0;
        int weight = 0;
        if (at > 0) {
            left = at / span;
            weight = static_cast<int>((at % span * 256 + final) / span);
            if (weight == 256) ++left, weight = 0;
        }
        if (left >= enlarged - 1) left = enlarged - 1, weight = 0;
        SmoothStep& s = steps[static_cast<std::size_t>(o)];
        s.first = static_cast<int>(left / factor);
        s.second = static_cast<int>((left + 1) / factor);
        // Both enlarged pixels from one picture pixel: nothing to blend.
        if (weight == 0 || s.second == s.first) s.second = s.first, s.weight = 0;
        else s.weight = weight;
    }
    return steps;
}

SmoothScale smoothScale(PixelSize picture, PixelSize final) {
    PixelSize sharp = sharpSize(picture, final);
    SmoothScale s;
    s.picture = picture;
    s.final = final;
    s.columns = smoothSteps(picture.width, sharp.width / picture.width, final.width);
    s.rows = smoothSteps(picture.height, sharp.height / picture.height, final.height);
    s.pictureRow.resize(static_cast<std::size_t>(picture.width));
    for (auto& row : s.built) row.resize(static_cast<std::size_t>(final.width));
    s.builtRow = {-1, -1};
    s.columnStart.assign(static_cast<std::size_t>(picture.width), final.width);
    s.columnEnd.assign(static_cast<std::size_t>(picture.width), 0);
    for (int o = 0; o < final.width; ++o) {
        const SmoothStep& c = s.columns[static_cast<std::size_t>(o)];
        for (int x : {c.first, c.second}) {
            auto at = static_cast<std::size_t>(x);
            s.columnStart[at] = std::min(s.columnStart[at], o);
            s.columnEnd[at] = std::max(s.columnEnd[at], o + 1);
        }
    }
    return s;
}

std::uint32_t blendPixels(std::uint32_t a, std::uint32_t b, int weight) {
    // Two channels at a time, each in its own 16 bits: 255 * 256 + 128 fits.
    const std::uint32_t keep = static_cast<std::uint32_t>(256 - weight), take = static_cast<std::uint32_t>(weight);
    std::uint32_t even = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * take + 0x00800080u) >> 8 & 0x00FF00FFu;
    std::uint32_t odd = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * take + 0x00800080u) & 0xFF00FF00u;
    return even | odd;
}

namespace {

// The picture's rows as palette indices.
struct IndexedRows {
    const std::uint8_t* pixels;
    const std::array<std::uint32_t, 256>& palette;
    int width;
    void colours(int y, std::uint32_t* into) const {
        const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) into[x] = palette[from[x]];
    }
    // Two picture rows alike blend to either one.
    bool same(int a, int b) const {
        return std::memcmp(pixels + static_cast<std::ptrdiff_t>(a) * width,
                           pixels + static_cast<std::ptrdiff_t>(b) * width, static_cast<std::size_t>(width)) == 0;
    }
};

// The picture's rows as colours already.
struct ColourRows {
    const std::uint32_t* pixels;
    int width;
    void colours(int y, std::uint32_t* into) const {
        std::memcpy(into, pixels + static_cast<std::ptrdiff_t>(y) * width, static_cast<std::size_t>(width) * sizeof *into);
    }
    bool same(int a, int b) const {
        return std::memcmp(pixels + static_cast<std::ptrdiff_t>(a) * width,
                           pixels + static_cast<std::ptrdiff_t>(b) * width,
                           static_cast<std::size_t>(width) * sizeof *pixels) == 0;
    }
};

// Output columns `from` to `to` - 1 of the whole.
struct OutputColumns {
    int from = 0, to = 0;
};

// Picture row `y` scaled across to the final width (`built`: the output
// columns to work out), built into a slot not holding `keep` unless one
// already holds it. Rows are asked for top to bottom, so a row dropped here
// is never needed again this picture; each row is asked for with the same
// columns, or fewer, all through a picture.
template <class Rows>
const std::uint32_t* scaledRow(SmoothScale& s, const Rows& rows, int y, int keep, OutputColumns built) {
    for (std::size_t slot = 0; slot < 2; ++slot)
        if (s.builtRow[slot] == y) return s.built[slot].data();
    std::size_t slot = s.builtRow[0] == keep ? 1 : 0;
    std::uint32_t* colours = s.pictureRow.data();
    rows.colours(y, colours);
    std::uint32_t* to = s.built[slot].data();
    for (int x = built.from; x < built.to; ++x) {
        const SmoothStep& c = s.columns[static_cast<std::size_t>(x)];
        to[x] = c.weight == 0 ? colours[c.first] : blendPixels(colours[c.first], colours[c.second], c.weight);
    }
    s.builtRow[slot] = y;
    return to;
}

// Output row `r` into `out`, its columns `drawn` (`built`: those to work
// out of its picture rows, at least `drawn`).
template <class Rows>
void drawRow(SmoothScale& s, const Rows& rows, const SmoothStep& r, std::uint32_t* out, OutputColumns drawn,
             OutputColumns firstBuilt, OutputColumns secondBuilt) {
    const std::uint32_t* first = scaledRow(s, rows, r.first, -1, firstBuilt);
    if (r.weight == 0 || rows.same(r.first, r.second)) {
        std::memcpy(out + drawn.from, first + drawn.from, static_cast<std::size_t>(drawn.to - drawn.from) * sizeof *out);
    } else {
        const std::uint32_t* second = scaledRow(s, rows, r.second, r.first, secondBuilt);
        // The game's pictures are mostly even areas of one colour.
        for (int x = drawn.from; x < drawn.to; ++x)
            out[x] = first[x] == second[x] ? first[x] : blendPixels(first[x], second[x], r.weight);
    }
}

template <class Rows>
void drawAllRows(SmoothScale& s, const Rows& rows, std::uint32_t* out, std::ptrdiff_t pitch) {
    s.builtRow = {-1, -1};  // a new picture
    const OutputColumns all{0, static_cast<int>(s.columns.size())};
    for (const SmoothStep& r : s.rows) {
        drawRow(s, rows, r, out, all, all, all);
        out += pitch;
    }
}

}  // namespace

void drawSmoothly(SmoothScale& s, const std::uint8_t* pixels, const std::array<std::uint32_t, 256>& palette,
                  std::uint32_t* out, std::ptrdiff_t pitch) {
    drawAllRows(s, IndexedRows{pixels, palette, s.picture.width}, out, pitch);
}

void drawColoursSmoothly(SmoothScale& s, const std::uint32_t* pixels, std::uint32_t* out, std::ptrdiff_t pitch) {
    drawAllRows(s, ColourRows{pixels, s.picture.width}, out, pitch);
}

namespace {

// The output columns that show any of `span`'s picture columns.
OutputColumns outputColumnsOf(const SmoothScale& s, ColumnSpan span) {
    OutputColumns out{static_cast<int>(s.columns.size()), 0};
    for (int x = std::max(span.first, 0); x < std::min(span.end, s.picture.width); ++x) {
        out.from = std::min(out.from, s.columnStart[static_cast<std::size_t>(x)]);
        out.to = std::max(out.to, s.columnEnd[static_cast<std::size_t>(x)]);
    }
    return out.from < out.to ? out : OutputColumns{};
}

OutputColumns hull(OutputColumns a, OutputColumns b) {
    if (a.from >= a.to) return b;
    if (b.from >= b.to) return a;
    return {std::min(a.from, b.from), std::max(a.to, b.to)};
}

}  // namespace

std::vector<PixelRect> drawChangedSpans(SmoothScale& s, const std::uint8_t* pixels,
                                        const std::array<std::uint32_t, 256>& palette, std::uint32_t* out,
                                        std::ptrdiff_t pitch, const std::vector<ColumnSpan>& changed) {
    s.builtRow = {-1, -1};
    const IndexedRows rows{pixels, palette, s.picture.width};
    const int height = s.picture.height;
    // Each picture row's changed output columns, and those its scaled row
    // must hold: an output row blends it with a neighbour, whose changes
    // it must show too.
    std::vector<OutputColumns> own(static_cast<std::size_t>(height)), built(static_cast<std::size_t>(height));
    for (int y = 0; y < height && static_cast<std::size_t>(y) < changed.size(); ++y)
        own[static_cast<std::size_t>(y)] = outputColumnsOf(s, changed[static_cast<std::size_t>(y)]);
    for (int y = 0; y < height; ++y) {
        OutputColumns b = own[static_cast<std::size_t>(y)];
        if (y > 0) b = hull(b, own[static_cast<std::size_t>(y - 1)]);
        if (y + 1 < height) b = hull(b, own[static_cast<std::size_t>(y + 1)]);
        built[static_cast<std::size_t>(y)] = b;
    }
    std::vector<PixelRect> drawn;
    for (int o = 0; o < static_cast<int>(s.rows.size()); ++o) {
        const SmoothStep& r = s.rows[static_cast<std::size_t>(o)];
        OutputColumns columns = own[static_cast<std::size_t>(r.first)];
        if (r.weight != 0) columns = hull(columns, own[static_cast<std::size_t>(r.second)]);
        if (columns.from >= columns.to) continue;
        drawRow(s, rows, r, out + o * pitch, columns, built[static_cast<std::size_t>(r.first)],
                built[static_cast<std::size_t>(r.second)]);
        PixelRect* last = drawn.empty() ? nullptr : &drawn.back();
        if (last && last->y + last->height == o && last->x == columns.from && last->width == columns.to - columns.from)
            ++last->height;
        else
            drawn.push_back({columns.from, o, columns.to - columns.from, 1});
    }
    return drawn;
}

}  // namespace shootz
