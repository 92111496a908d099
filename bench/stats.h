// stats.h - the arithmetic of the benchmark's figures: medians, percentiles, sums of samples.
#pragma once

#include <vector>

// The median of the samples (the mean of the middle two for an even count); 0 for none.
double median(std::vector<double> samples);

// The p-th percentile (0..100) by nearest rank; 0 for no samples.
double percentile(std::vector<double> samples, double p);

double sum(const std::vector<double>& samples);

// a / b, or 0 where b is not positive (a figure that was not measured).
double ratio(double a, double b);
