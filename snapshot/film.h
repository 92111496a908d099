// film.h - the arithmetic of films of the day and of tiled pictures: which scene times the
// frames show, how a time is written in a caption, and how views are laid side by side.
#pragma once

#include <string>
#include <vector>

// The most frames one film may have: past this a typing slip (a step of 0.0001) would run
// for hours and fill the disk.
constexpr long MAX_FILM_FRAMES = 10000;

// Hours from `from` to `to` going forward through the day: past midnight when to < from
// (22 to 4 is 6 hours). 0 when they are equal.
double film_span(double from, double to);

// How many frames a film has: with frames > 0, that many, spread evenly from `from` to `to`
// inclusive; otherwise one every `step` hours from `from`, up to `to` (included when a step
// lands on it, allowing for rounding). Counts past MAX_FILM_FRAMES are returned as they are,
// for the caller to refuse, and never computed by looping.
long film_frame_count(double from, double to, double step, long frames);

// The scene time of frame k (0-based) of such a film, wrapped into 0..24 (24 itself is kept,
// the panel's own upper limit, and shows as midnight).
float film_frame_time(double from, double to, double step, long frames, long k);

// The time of day as a clock shows it: 6.25 is "06:15", 24 is "24:00". Minutes are rounded.
std::string clock_text(float hours);

// Height in pixels of the caption bar above each view in a tiled picture.
constexpr int CAPTION_HEIGHT = 20;

// Width in pixels of the dark divider between two neighbouring tiles, from the top of their
// caption bars to the foot of their views, and its colour: without it two skies of the same
// colour run into one, and one tile's time into the next one's name.
constexpr int TILE_DIVIDER = 4;
constexpr unsigned char TILE_DIVIDER_RGB[3] = {88, 88, 96};

// Width of a tiled picture of count views, each size wide, with dividers between them.
int tiled_width(int count, int size);

// Views (each size x size RGB) side by side, each under its caption bar (each size x
// CAPTION_HEIGHT RGB), parted by dividers: a picture tiled_width(count, size) wide and
// (CAPTION_HEIGHT + size) high, every view and caption whole. Stills and films alike.
std::vector<unsigned char> tile_views(const std::vector<std::vector<unsigned char>>& views,
                                      const std::vector<std::vector<unsigned char>>& captions, int size);
