// process_memory.h - the resident memory of this process, as the kernel reports it.
#pragma once

// Peak resident set size (VmHWM) in MB; 0 if it cannot be read.
double peak_rss_mb();
