// SvgChart: small self-contained SVG charts for the balance report: line series on a
// linear or logarithmic y axis, point marks on a timeline, and range bars.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace simulate {

struct ChartPoint {
    double x, y;
};

struct ChartSeries {
    std::string label;
    std::string colour;
    std::vector<ChartPoint> points;
    bool marksOnly = false;  // draw dots, not a line
    double width = 1.5;
    double opacity = 1;
    bool steps = false;  // a staircase through the points (counts), not straight lines
};

class SvgChart {
public:
    SvgChart(std::string title, std::string xLabel, std::string yLabel);

    void SetLogY(bool logY) { _logY = logY; }
    void SetYRange(double min, double max) {
        _fixedY = true;
        _yMin = min;
        _yMax = max;
    }
    void Add(ChartSeries series) { _series.push_back(std::move(series)); }
    // Vertical bars from low to high at x (e.g. min..max of completion times), with a tick at mid.
    void AddRange(double x, double low, double mid, double high, std::string label, std::string colour = "#1f77b4");
    // Whole numbers only on the y axis (counts): no tick steps below 1.
    void SetWholeY(bool whole) { _wholeY = whole; }
    // A tick every `step` on the x axis (levels: 1); otherwise a round step of the span.
    void SetXStep(double step) { _xStep = step; }
    // Named rows instead of numbers on the y axis.
    void SetYTicks(std::vector<std::pair<double, std::string>> ticks) { _yTicks = std::move(ticks); }

    std::string Render(int width = 640, int height = 320) const;

    static std::string Colour(std::size_t index);

private:
    struct Range {
        double x, low, mid, high;
        std::string label, colour;
    };
    double MapY(double y, double top, double bottom) const;

    std::string _title, _xLabel, _yLabel;
    std::vector<ChartSeries> _series;
    std::vector<Range> _ranges;
    std::vector<std::pair<double, std::string>> _yTicks;
    bool _logY = false;
    double _xStep = 0;
    bool _wholeY = false;
    bool _fixedY = false;
    double _yMin = 0, _yMax = 1;
    mutable double _lo = 0, _hi = 1;
};

// Escapes text for HTML and SVG.
std::string Escape(const std::string& text);

}  // namespace simulate
