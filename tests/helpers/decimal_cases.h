// decimal_cases.h - texts that are and are not decimal numbers in the one number grammar
// (parse_decimal) that the panel's typed values and every teaparty-snapshot option are read
// with. Shared by the tests of each reader, which add the cases only they read their own way
// (blanks around a number, numbers beyond the float range): every text here has no blank at
// either end, and every number is a float too.
#pragma once

struct DecimalCase {
  const char* text;
  bool ok;       // a number
  double value;  // its value, when it is one
};

constexpr DecimalCase kDecimalCases[] = {
    {"12", true, 12},        {"3.5", true, 3.5},      {"-0.5", true, -0.5},    {"+2", true, 2},
    {"+7", true, 7},         {".5", true, 0.5},       {"3.", true, 3},         {"5.", true, 5},
    {"1e3", true, 1000},     {"2.5E-1", true, 0.25},  {"1e-3", true, 0.001},   {"1e38", true, 1e38},
    {"", false, 0},          {".", false, 0},         {"abc", false, 0},       {"1.5x", false, 0},
    {"1 2", false, 0},       {"1,5", false, 0},       {"--1", false, 0},       {"1e", false, 0},
    {"1e+", false, 0},       {"0x10", false, 0},      {"0b1", false, 0},       {"nan", false, 0},
    {"NaN", false, 0},       {"inf", false, 0},       {"-inf", false, 0},      {"-infinity", false, 0},
};
