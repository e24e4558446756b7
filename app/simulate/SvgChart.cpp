/*
 * Draws a chart as one SVG string, with a linear, logarithmic or named y axis. Render first finds
 * the extent of the series and ranges, settles the y limits in _lo and _hi, and then writes the
 * frame, grid, lines, bars and legend in that order, later elements painting over earlier ones.
 * MapY reads _lo and _hi, so nothing may be placed vertically before they are set. Because Render
 * stores them in the chart, two threads must not render the same chart at once.
 */
#include "app/simulate/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace simulate {

// Works character by character, so the ampersand of an entity just written is not escaped again.
// Single quotes stay as they are, so escaped text belongs in element content or double-quoted
// attributes.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The palette wraps around: index 10 gets the colour of index 0.
std::string SvgChart::Colour(std::size_t index) {
    static const char* palette[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                    "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
    return palette[index % (sizeof palette / sizeof *palette)];
}

SvgChart::SvgChart(std::string title, std::string xLabel, std::string yLabel)
    : _title(std::move(title)), _xLabel(std::move(xLabel)), _yLabel(std::move(yLabel)) {}

void SvgChart::AddRange(double x, double low, double mid, double high, std::string label, std::string colour) {
    _ranges.push_back({x, low, mid, high, std::move(label), std::move(colour)});
}

// SVG y grows downwards, so larger values are subtracted from the bottom. On a log axis everything
// below 1 counts as 1: with limits 1 to 1000, top 46 and bottom 256, the value 10 lands a third of
// the way up, at 186. Values beyond the limits are not clipped and land outside the plot.
double SvgChart::MapY(double y, double top, double bottom) const {
    double v = y, lo = _lo, hi = _hi;
    if (_logY) {
        v = std::log10(std::max(y, 1.0));
        lo = std::log10(std::max(lo, 1.0));
        hi = std::log10(std::max(hi, 1.0));
    }
    // Equal limits would divide by zero; this gives them a span of 1, which is a whole decade on a
    // log axis.
    if (hi <= lo) hi = lo + 1;
    return bottom - (v - lo) / (hi - lo) * (bottom - top);
}

namespace {

// 1, 2 or 5 times a power of ten, giving about `count` steps over the span.
double NiceStep(double span, int count) {
    if (span <= 0) return 1;
    double raw = span / count;
    double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double f = raw / mag;
    // A span of 105 in 5 steps gives raw 21, magnitude 10 and f 2.1, hence a step of 20.
    return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * mag;
}

// The size is judged on the absolute value, so negatives get a suffix as well: -1500 becomes
// -1.5K.
std::string Number(double v) {
    double a = std::fabs(v);
    if (a >= 1e9) return fmt::format("{:.3g}B", v / 1e9);
    if (a >= 1e6) return fmt::format("{:.3g}M", v / 1e6);
    if (a >= 1e3) return fmt::format("{:.3g}K", v / 1e3);
    return fmt::format("{:.3g}", v);
}

}  // namespace

std::string SvgChart::Render(int width, int height) const {
    // The title and the legend sit above the plot, clear of the lines.
    const double left = 64, right = width - 16.0, top = 46, bottom = height - 44.0;
    // The limits start inside out, so the first point sets all four, and if they are still inside
    // out afterwards there was nothing to draw.
    double xMin = std::numeric_limits<double>::max(), xMax = std::numeric_limits<double>::lowest();
    double yMin = std::numeric_limits<double>::max(), yMax = std::numeric_limits<double>::lowest();
    auto include = [&](double x, double y) {
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    };
    for (auto& s : _series)
        for (auto& p : s.points) include(p.x, p.y);
    // Only the ends of a range widen the axes; its mid is expected to lie between them.
    for (auto& r : _ranges) {
        include(r.x, r.low);
        include(r.x, r.high);
    }
    if (xMin > xMax) xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    // Half a unit on either side keeps the outer bars off the frame: a single bar at 3 gets an
    // axis from 2.5 to 3.5.
    if (!_ranges.empty()) xMin -= 0.5, xMax += 0.5;
    if (xMax <= xMin) xMax = xMin + 1;
    // A linear axis takes in zero even when all values are above it, while a log axis starts at
    // the smallest value but never below 1.
    _lo = _fixedY ? _yMin : (_logY ? std::max(1.0, yMin) : std::min(0.0, yMin));
    // The minimum span keeps flat data readable: a log axis starting at 1 reaches at least 11, a
    // linear one from 0 at least 1 before the headroom.
    _hi = _fixedY ? _yMax : std::max(yMax, _lo + (_logY ? 10 : 1));
    if (!_fixedY && !_logY) _hi += (_hi - _lo) * 0.05;  // headroom: the highest bar is not cut by the frame
    auto mapX = [&](double x) { return left + (x - xMin) / (xMax - xMin) * (right - left); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"{0}\" height=\"{1}\" fill=\"#fff\"/>\n"
        "<text x=\"{2}\" y=\"18\" font-size=\"13\" font-weight=\"bold\">{3}</text>\n",
        width, height, left, Escape(_title));
    // y grid and labels
    if (!_yTicks.empty()) {
        for (auto& [v, name] : _yTicks) {
            double y = MapY(v, top, bottom);
            svg += fmt::format(
                "<line x1=\"{}\" x2=\"{}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>"
                "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{}</text>\n",
                left, right, y, y, left - 6, y + 4, Escape(name));
        }
    } else if (_logY) {
        // Rounded outwards to whole decades, so limits of 50 and 20000 give exponents 1 to 5.
        // Marks that then fall outside the plot, such as 10 and 100000, are skipped below, with
        // one unit of slack for those on the frame.
        double lo = std::floor(std::log10(std::max(_lo, 1.0))), hi = std::ceil(std::log10(std::max(_hi, 1.0)));
        // Over a few decades, 2 and 5 of each decade too, fainter.
        if (hi - lo <= 4)
            for (double e = lo; e < hi; ++e)
                for (double m : {2.0, 5.0}) {
                    double y = MapY(m * std::pow(10.0, e), top, bottom);
                    if (y < top - 1 || y > bottom + 1) continue;
                    svg += fmt::format(
                        "<line x1=\"{}\" x2=\"{}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#eee\"/>"
                        "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\" fill=\"#777\">{}</text>\n",
                        left, right, y, y, left - 6, y + 4, Number(m * std::pow(10.0, e)));
                }
        for (double e = lo; e <= hi; ++e) {
            double y = MapY(std::pow(10.0, e), top, bottom);
            if (y < top - 1 || y > bottom + 1) continue;
            svg += fmt::format(
                "<line x1=\"{}\" x2=\"{}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>"
                "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{}</text>\n",
                left, right, y, y, left - 6, y + 4, Number(std::pow(10.0, e)));
        }
    } else {
        double step = NiceStep(_hi - _lo, 5);
        // Counts have no fractions to label: limits of 0 and 2.1 would give steps of 0.5, which
        // become 1.
        if (_wholeY) step = std::max(step, 1.0);
        // Starts at the first multiple of the step inside the axis. The small tolerance keeps a
        // last mark that repeated adding has pushed just past the limit.
        for (double v = std::ceil(_lo / step) * step; v <= _hi + step * 1e-9; v += step) {
            double y = MapY(v, top, bottom);
            svg += fmt::format(
                "<line x1=\"{}\" x2=\"{}\" y1=\"{:.1f}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>"
                "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{}</text>\n",
                left, right, y, y, left - 6, y + 4, Number(v));
        }
    }
    // A step set on the chart wins over the computed one.
    double xStep = _xStep > 0 ? _xStep : NiceStep(xMax - xMin, 6);
    for (double v = std::ceil(xMin / xStep) * xStep; v <= xMax + xStep * 1e-9; v += xStep) {
        double x = mapX(v);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#eee\"/>"
            "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\">{4}</text>\n",
            x, top, bottom, bottom + 14, Number(v));
    }
    svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"#888\"/>\n", left,
                       top, right - left, bottom - top);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", (left + right) / 2, height - 8,
                       Escape(_xLabel));
    svg += fmt::format("<text transform=\"translate(14 {}) rotate(-90)\" text-anchor=\"middle\">{}</text>\n",
                       (top + bottom) / 2, Escape(_yLabel));

    for (auto& s : _series) {
        if (s.points.empty()) continue;
        if (s.marksOnly) {
            for (auto& p : s.points)
                svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"{}\"/>\n", mapX(p.x),
                                   MapY(p.y, top, bottom), s.colour);
            continue;
        }
        std::string path;
        // With steps, the points (0,2) and (10,5) are joined through (10,2), a corner made of the
        // new x and the previous y.
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            // Counts hold their value until the next sample: across, then up or down.
            if (i && s.steps)
                path += fmt::format(" L{:.1f},{:.1f}", mapX(s.points[i].x), MapY(s.points[i - 1].y, top, bottom));
            path +=
                fmt::format("{}{:.1f},{:.1f}", i ? " L" : "M", mapX(s.points[i].x), MapY(s.points[i].y, top, bottom));
        }
        svg +=
            fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"{:g}\" stroke-opacity=\"{:g}\"/>\n",
                        path, s.colour, s.width, s.opacity);
    }
    // The thick line runs from low to high in the range's own colour, and the short red tick
    // across it marks mid.
    for (auto& r : _ranges) {
        double x = mapX(r.x);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:.1f}\" y2=\"{2:.1f}\" stroke=\"{8}\" "
            "stroke-width=\"6\" stroke-opacity=\"0.6\"/><line x1=\"{3:.1f}\" x2=\"{4:.1f}\" y1=\"{5:.1f}\" "
            "y2=\"{5:.1f}\" stroke=\"#d62728\" stroke-width=\"2\"/>"
            "<text x=\"{0:.1f}\" y=\"{6}\" text-anchor=\"middle\">{7}</text>\n",
            x, MapY(r.low, top, bottom), MapY(r.high, top, bottom), x - 8, x + 8, MapY(r.mid, top, bottom), bottom + 28,
            Escape(r.label), r.colour);
    }
    // legend
    double lx = left + 8;
    // A series without a label gets no entry, so several lines can share the one that has it. A
    // labelled series with no points is still listed, though no line was drawn for it.
    for (auto& s : _series) {
        if (s.label.empty()) continue;
        svg += fmt::format(
            "<rect x=\"{:.0f}\" y=\"{}\" width=\"10\" height=\"10\" fill=\"{}\"/><text x=\"{:.0f}\" "
            "y=\"{}\">{}</text>\n",
            lx, top - 18, s.colour, lx + 14, top - 9, Escape(s.label));
        // Text is not measured: each byte of the label is taken as 7 units wide, so an 8-letter
        // label moves the next entry 80 units along.
        lx += 24 + 7.0 * static_cast<double>(s.label.size());
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace simulate
