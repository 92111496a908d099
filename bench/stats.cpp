// stats.cpp - medians, percentiles and sums of timing samples.
#include "bench/stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double median(std::vector<double> samples) {
  if (samples.empty()) return 0;
  const size_t n = samples.size();
  const auto mid = samples.begin() + static_cast<long>(n / 2);
  std::nth_element(samples.begin(), mid, samples.end());
  if (n % 2 == 1) return *mid;
  const double upper = *mid;
  // nth_element leaves nothing larger than *mid in front of it, so the largest of those is the
  // lower middle value. An even count is at least 2 here, so that range is never empty.
  const double lower = *std::max_element(samples.begin(), mid);
  return (lower + upper) / 2;
}

double percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  // For 10 samples and p = 95 the rank is ceil(9.5) = 10, index 9. At p = 0 the rank is 0, which
  // the clamp lifts to 1.
  const double rank = std::ceil(p / 100.0 * static_cast<double>(samples.size()));
  const size_t index = static_cast<size_t>(std::clamp(rank, 1.0, double(samples.size()))) - 1;
  return samples[index];
}

double sum(const std::vector<double>& samples) {
  return std::accumulate(samples.begin(), samples.end(), 0.0);
}

double ratio(double a, double b) { return b > 0 ? a / b : 0; }
