// day_cycle_table.h - worked values of the day cycle for a sun distance of 14: the sun's
// position, the sun light's colour and the sky at seven hours. Shared by the unit tests of the
// arithmetic and the GL tests of the frame that hands it to OpenGL.
#pragma once

struct DayCase {
  float time;
  float position[3];
  float intensity[3];
  float sky[3];
};

constexpr float kWorkedSunDistance = 14;

constexpr DayCase kDay[] = {
    {2, {0, -14, 0}, {0, 0, 0}, {0, 0, 0}},
    {6, {12.124f, -7, 1.732f}, {0, 0, 0}, {0, 0, 0}},
    {7.5f, {13.880f, -1.827f, 1.983f}, {0.069f, 0, 0}, {0.042f, 0, 0}},
    {8, {14, 0, 2}, {0.2f, 0, 0}, {0.12f, 0, 0}},
    {11, {9.899f, 9.899f, 1.414f}, {0.907f, 0.707f, 0.707f}, {0.544f, 0.495f, 0.707f}},
    {14, {0, 14, 0}, {1.2f, 1, 1}, {0.72f, 0.7f, 1}},
    {20, {-14, 0, -2}, {0.2f, 0, 0}, {0.12f, 0, 0}},
};
