// process_memory.cpp - reads VmHWM from /proc/self/status.
#include "bench/process_memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Scans the status lines for VmHWM, which the kernel gives in kB: 204800 becomes 200 MB, and no
// such line leaves 0.
double peak_rss_mb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(f);
  return static_cast<double>(kb) / 1024.0;
}
