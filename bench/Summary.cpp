/*
 * Sorts a sample once on construction, so that quantiles, minimum and maximum are plain index
 * reads, NaN for an empty sample; the slope fit stands apart and keeps no state.
 */
#include "Summary.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace morvane {

Summary::Summary(std::vector<double> values)
    : values_(std::move(values))
{
    std::sort(values_.begin(), values_.end());
}

double Summary::quantile(double q) const
{
    if (values_.empty())
        return NAN;
    // With 4 values, q = 0.5 gives rank 2, the lower of the middle two; q = 0 gives rank 0, which
    // the clamp raises to 1.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values_.size())));
    return values_[std::clamp<std::size_t>(rank, 1, values_.size()) - 1];
}

double Summary::max() const
{
    return values_.empty() ? NAN : values_.back();
}

double Summary::min() const
{
    return values_.empty() ? NAN : values_.front();
}

double slope(const std::vector<double>& xs, const std::vector<double>& ys)
{
    // Points pair up by index; the longer vector's surplus is ignored.
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n < 2)
        return 0;
    const double mx = std::accumulate(xs.begin(), xs.begin() + n, 0.0) / n;
    const double my = std::accumulate(ys.begin(), ys.begin() + n, 0.0) / n;
    double sxy = 0;
    double sxx = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sxy += (xs[i] - mx) * (ys[i] - my);
        sxx += (xs[i] - mx) * (xs[i] - mx);
    }
    // Without spread in xs both sums are 0, and 0 / 0 would give NaN.
    return sxx == 0 ? 0 : sxy / sxx;
}

} // namespace morvane
