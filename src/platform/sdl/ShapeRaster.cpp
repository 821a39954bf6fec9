#include "platform/sdl/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

struct Span {
    double left = 0, right = 0;
    bool empty() const { return right <= left; }
};

// The shape grown outward by `grow` pixels (shrunk for a negative value), across the
// sub-row at height y; the box lies at (pad, pad).
Span span_at(const RasterShape& s, double pad, double grow, double y) {
    const double x0 = pad - grow, y0 = pad - grow, w = s.w + 2 * grow, h = s.h + 2 * grow;
    if (w <= 0 || h <= 0 || y < y0 || y > y0 + h) return {};
    if (s.kind == RasterShape::Kind::Ellipse) {
        const double a = w / 2, b = h / 2, t = (y - (y0 + b)) / b;
        const double half = a * std::sqrt(std::max(0.0, 1 - t * t));
        return {x0 + a - half, x0 + a + half};
    }
    const double rx = std::clamp(s.rx + grow, 0.0, w / 2), ry = std::clamp(s.ry + grow, 0.0, h / 2);
    double inset = 0;
    if (ry > 0) {
        double t = 0;
        if (y < y0 + ry)
            t = (y0 + ry - y) / ry;
        else if (y > y0 + h - ry)
            t = (y - (y0 + h - ry)) / ry;
        inset = rx * (1 - std::sqrt(std::max(0.0, 1 - t * t)));
    }
    return {x0 + inset, x0 + w - inset};
}

// Coverage of one row of a part of the image, built from spans across the whole image:
// partial pixels at the span ends are added directly, whole pixels in between through a
// running sum. The steps left of the part are summed as the whole row would sum them, so
// that a part's pixels are the whole image's to the last bit.
class RowCoverage {
public:
    RowCoverage(int w, std::int64_t x0, std::int64_t whole_w)
        : w_(w), x0_(x0), whole_w_(static_cast<double>(whole_w)), direct_(w + 1), steps_(w + 1), values_(w) {}

    void clear() {
        std::fill(direct_.begin(), direct_.end(), 0.0f);
        std::fill(steps_.begin(), steps_.end(), 0.0f);
        before_.clear();
    }

    // A span in the whole image's pixels.
    void add(Span s, float weight) {
        const double l = std::clamp(s.left, 0.0, whole_w_);
        const double r = std::clamp(s.right, 0.0, whole_w_);
        if (r <= l) return;
        const auto il = static_cast<std::int64_t>(l), ir = static_cast<std::int64_t>(r);
        if (il == ir) {
            direct(il, static_cast<float>((r - l) * weight));
            return;
        }
        direct(il, static_cast<float>((il + 1 - l) * weight));
        step(il + 1, weight);
        step(ir, -weight);
        direct(ir, static_cast<float>((r - ir) * weight));
    }

    const std::vector<float>& values() {
        // The running sum up to the part's first pixel, column by column.
        std::stable_sort(before_.begin(), before_.end(),
                         [](const Step& a, const Step& b) { return a.column < b.column; });
        float run = 0;
        for (std::size_t i = 0; i < before_.size();) {
            float column = 0;
            std::size_t j = i;
            for (; j < before_.size() && before_[j].column == before_[i].column; ++j) column += before_[j].value;
            run += column;
            i = j;
        }
        for (int x = 0; x < w_; ++x) {
            run += steps_[x];
            values_[x] = std::clamp(run + direct_[x], 0.0f, 1.0f);
        }
        return values_;
    }

private:
    struct Step {
        std::int64_t column;
        float value;
    };
    void direct(std::int64_t column, float v) {
        if (column >= x0_ && column < x0_ + w_) direct_[column - x0_] += v;
    }
    void step(std::int64_t column, float v) {
        if (column <= x0_)
            before_.push_back({column, v});
        else if (column < x0_ + w_)
            steps_[column - x0_] += v;
    }

    int w_;
    std::int64_t x0_;
    double whole_w_;
    std::vector<float> direct_, steps_, values_;
    std::vector<Step> before_;
};

bool shows_fill(const RasterShape& s) { return s.fill.has_value() && s.fill->a > 0; }
bool shows_stroke(const RasterShape& s) { return s.stroke.has_value() && s.stroke->a > 0 && s.line > 0; }

}  // namespace

ShapeRaster::Extent ShapeRaster::extent(const RasterShape& s) {
    // Beyond 2^50 pixels a double no longer holds a pixel's place to a fraction of it.
    constexpr double kLargest = 1125899906842624.0;
    const double half_line = shows_stroke(s) ? s.line / 2 : 0;
    if (!(s.w > 0 && s.h > 0 && s.w < kLargest && s.h < kLargest && half_line < kLargest) ||
        (!shows_fill(s) && !shows_stroke(s)))
        return {};
    Extent e;
    e.pad = static_cast<std::int64_t>(std::ceil(half_line)) + 1;
    e.w = static_cast<std::int64_t>(std::ceil(s.w + 2 * static_cast<double>(e.pad)));
    e.h = static_cast<std::int64_t>(std::ceil(s.h + 2 * static_cast<double>(e.pad)));
    return e;
}

ShapeRaster::Image ShapeRaster::rasterise(const RasterShape& s) {
    const Extent ext = extent(s);
    return rasterise(s, {0, 0, ext.w, ext.h});
}

ShapeRaster::Image ShapeRaster::rasterise(const RasterShape& s, Part part) {
    Image img;
    const Extent ext = extent(s);
    const std::int64_t x0 = std::max<std::int64_t>(part.x, 0), y0 = std::max<std::int64_t>(part.y, 0);
    const std::int64_t x1 = std::min(part.x + part.w, ext.w), y1 = std::min(part.y + part.h, ext.h);
    if (ext.empty() || x1 <= x0 || y1 <= y0) return img;
    img.w = static_cast<int>(x1 - x0);
    img.h = static_cast<int>(y1 - y0);
    img.x = x0;
    img.y = y0;
    img.pad = static_cast<int>(std::min<std::int64_t>(ext.pad, std::numeric_limits<int>::max()));
    img.pixels.assign(static_cast<std::size_t>(img.w) * img.h, 0u);
    const bool has_fill = shows_fill(s), has_stroke = shows_stroke(s);
    const double half_line = has_stroke ? s.line / 2 : 0;
    const double pad = static_cast<double>(ext.pad);
    RowCoverage fill(img.w, x0, ext.w), outer(img.w, x0, ext.w), inner(img.w, x0, ext.w);
    const float weight = 1.0f / kSubRows;
    const Colour f = s.fill.value_or(Colour{}), k = s.stroke.value_or(Colour{});
    const float fa = f.a / 255.0f, ka = k.a / 255.0f;

    for (int y = 0; y < img.h; ++y) {
        fill.clear();
        outer.clear();
        inner.clear();
        const double row_y = static_cast<double>(y0 + y);
        for (int sub = 0; sub < kSubRows; ++sub) {
            const double sy = row_y + (sub + 0.5) / kSubRows;
            if (has_fill) fill.add(span_at(s, pad, 0, sy), weight);
            if (has_stroke) {
                outer.add(span_at(s, pad, half_line, sy), weight);
                inner.add(span_at(s, pad, -half_line, sy), weight);
            }
        }
        static const std::vector<float> none;
        const auto& fc = has_fill ? fill.values() : none;
        const auto& oc = has_stroke ? outer.values() : none;
        const auto& ic = has_stroke ? inner.values() : none;
        std::uint32_t* row = img.pixels.data() + static_cast<std::size_t>(y) * img.w;
        for (int x = 0; x < img.w; ++x) {
            // The stroke lies over the fill.
            const float af = has_fill ? fc[x] * fa : 0.0f;
            const float as = has_stroke ? std::clamp(oc[x] - ic[x], 0.0f, 1.0f) * ka : 0.0f;
            const float a = as + af * (1 - as);
            if (a <= 0) continue;
            auto mix = [&](std::uint8_t cs, std::uint8_t cf) {
                const float c = (cs * as + cf * af * (1 - as)) / a;
                return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 255.0f)));
            };
            row[x] = static_cast<std::uint32_t>(std::lround(a * 255)) << 24 | mix(k.r, f.r) << 16 | mix(k.g, f.g) << 8 |
                     mix(k.b, f.b);
        }
    }
    return img;
}

ShapeRaster::Split ShapeRaster::split(const Image& img, std::uint32_t opaque) {
    Split out;
    if (img.w <= 0 || img.h <= 0) return out;
    // Per row: the extent of what shows (left, right) and the opaque run (a, b), empty
    // when shorter than kMinInside.
    struct Row {
        int left, right, a, b;
        bool solid() const { return b > a; }
    };
    std::vector<Row> rows(img.h);
    for (int y = 0; y < img.h; ++y) {
        const std::uint32_t* p = img.pixels.data() + static_cast<std::size_t>(y) * img.w;
        Row r{img.w, 0, 0, 0};
        for (int x = 0; x < img.w; ++x)
            if (p[x] >> 24) {
                r.left = std::min(r.left, x);
                r.right = x + 1;
            }
        int x = 0;
        while (x < img.w && p[x] != opaque) ++x;
        int e = x;
        while (e < img.w && p[e] == opaque) ++e;
        if (e - x >= kMinInside) {
            r.a = x;
            r.b = e;
        }
        rows[y] = r;
    }

    auto piece = [&](int x0, int x1, int y0, int y1) {
        if (x1 <= x0 || y1 <= y0) return;
        Split::Piece pc;
        pc.at = {x0, y0, x1 - x0, y1 - y0};
        pc.pixels.reserve(static_cast<std::size_t>(pc.at.w) * pc.at.h);
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* p = img.pixels.data() + static_cast<std::size_t>(y) * img.w;
            pc.pixels.insert(pc.pixels.end(), p + x0, p + x1);
        }
        out.rim.push_back(std::move(pc));
    };

    for (int y = 0; y < img.h;) {
        const Row& first = rows[y];
        int left = first.left, right = first.right, a = first.a, b = first.b;
        long runs = first.b - first.a;  // the opaque pixels of the band's rows
        int end = y + 1;
        for (; end < img.h; ++end) {
            const Row& r = rows[end];
            if (r.solid() != first.solid()) break;
            if (first.solid()) {
                // The band's inside is what all its rows hold; the rest of their opaque
                // runs is blended with the rim. A new band costs draws of its own, so
                // the rows share one while that rest stays small.
                const int na = std::max(a, r.a), nb = std::min(b, r.b);
                const long rows_in = end + 1 - y;
                if (nb - na < kMinInside || runs + (r.b - r.a) - rows_in * (nb - na) > kBandWaste) break;
                a = na;
                b = nb;
                runs += r.b - r.a;
            }
            left = std::min(left, r.left);
            right = std::max(right, r.right);
        }
        if (first.solid()) {
            out.inside.push_back({a, y, b - a, end - y});
            piece(left, a, y, end);
            piece(b, right, y, end);
        } else {
            piece(left, right, y, end);
        }
        y = end;
    }
    return out;
}

}  // namespace platform
