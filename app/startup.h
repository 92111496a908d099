// startup.h - the program's start-up sequence, shared by main and the benchmark.
#pragma once

// Runs every start-up step up to, not including, glutMainLoop.
void start_up(int* argc, char** argv);
