#pragma once

#include <vector>

namespace morvane {

// Order statistics of a sample, by nearest rank so that every figure is one that was measured.
class Summary {
public:
    explicit Summary(std::vector<double> values);

    bool empty() const { return values_.empty(); }
    double median() const { return quantile(0.5); }
    double quantile(double q) const;
    double max() const;
    double min() const;

private:
    std::vector<double> values_; // sorted
};

// Least-squares slope of ys against xs; 0 when there are fewer than two points.
double slope(const std::vector<double>& xs, const std::vector<double>& ys);

} // namespace morvane
