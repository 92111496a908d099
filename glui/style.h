// style.h - the toolkit's look in one place: the Dear ImGui style every panel starts with, and
// the sizes, gaps and colours our own controls draw with (Dear ImGui draws the rest from the
// style). To change how a control looks, change it here; the control files hold only how it
// behaves. Internal to glui/.
//
// Index:
//  - panel style (spacing, padding, rounding, colour scheme): apply_panel_style()
//  - text: the font and its size; the colours text is read on, and their contrast
//  - rollout headers: their shade by depth
//  - rollout frames: the band under an open rollout's contents
//  - separator: its air
//  - metrics: widths and heights of the widget column's controls, at 96 dpi
//  - rotation ball: its face and axis colours
//  - translation pad: its arrows
#pragma once

#include <imgui.h>

namespace glui_style {

// Makes the current Dear ImGui context's style the panels' look: Dear ImGui's dark colours,
// tighter spacing, a square window without a border; every size times scale, the screen's
// density over 96 dpi, as the font is.
void apply_panel_style(float scale);

// ---- Text ------------------------------------------------------------------------------------

// The TrueType font (Debian's fonts-dejavu-core) and its size on a 96-dpi screen.
inline constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr float kFontPixels = 15;
// Where the same file is found, Debian's place first, then other distributions' (Fedora, Arch,
// openSUSE, Alpine), so that the program installed from source on them finds it too.
inline constexpr const char* kFontFiles[] = {
    kFontFile, "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf"};

// Hovered and pressed buttons and headers: the dark theme's blue, deep enough that white text
// on them keeps a contrast of at least 4.5:1 (Dear ImGui's own hovered blue gives 3:1).
inline const ImVec4 kButtonHoveredColour = ImVec4(0.20f, 0.42f, 0.72f, 1);
inline const ImVec4 kButtonPressedColour = ImVec4(0.12f, 0.34f, 0.62f, 1);
// The "x" and "y" beside a pad's numbers: quieter than the numbers, still readable on the box.
inline const ImVec4 kPadAxisColour = ImVec4(0.68f, 0.68f, 0.68f, 1);

// A colour drawn with its alpha over an opaque one: the opaque colour the eye gets.
ImVec4 blend_over(const ImVec4& top, const ImVec4& below);
// The contrast ratio of two opaque colours as readability guidelines measure it (WCAG 2: the
// lighter's relative luminance plus 0.05 over the darker's plus 0.05): 1 to 21; body text
// wants at least 4.5.
float contrast_ratio(const ImVec4& a, const ImVec4& b);

// ---- Refused text ----------------------------------------------------------------------------

// A spinner field whose typed text was refused: a red tint, a red frame, and a red note under it.
inline const ImVec4 kRefusedFieldColour = ImVec4(0.45f, 0.10f, 0.10f, 1);
inline const ImVec4 kRefusedBorderColour = ImVec4(0.95f, 0.30f, 0.30f, 1);
inline const ImVec4 kRefusedNoteColour = ImVec4(0.62f, 0.12f, 0.12f, 1);
// The panel's own note at its foot (what was saved, or why not), and the note under a spinner
// whose typed number the limits changed: white text on a dark slate.
inline const ImVec4 kNoteColour = ImVec4(0.16f, 0.22f, 0.32f, 1);
// The selection in a field being typed into: opaque, so white text on it keeps a contrast of
// about 5:1 whatever lies behind.
inline const ImVec4 kTextSelectionColour = ImVec4(0.20f, 0.40f, 0.75f, 1);

// ---- Rollout headers -------------------------------------------------------------------------

// A header's fill by its depth (0 for one in the window itself): the style's header colour, its
// opacity times a factor that falls with depth, so the outer groups stand out and nesting reads
// at a glance; deeper than the table, the last factor. Hovered and pressed headers keep the
// style's colours, the same at every depth.
inline constexpr float kHeaderShadeByDepth[] = {1.6f, 1.0f, 0.6f};
ImVec4 header_colour(const ImVec4& style_header, int depth);

// ---- Rollout frames --------------------------------------------------------------------------

// An open rollout's contents lie on a band from under its header to below its last row, framed by
// a line, each nesting level a shade lighter, so where a group ends is plain at a glance. A
// nested header and its band stand kInsetRight pixels (at 96 dpi) in from the right edge of the
// band around them, and indented on the left as every nested row is; kBandBottom pixels of band
// below the last row.
inline const ImVec4 kBandColourByDepth[] = {ImVec4(0.105f, 0.105f, 0.125f, 1),
                                            ImVec4(0.145f, 0.145f, 0.170f, 1),
                                            ImVec4(0.185f, 0.185f, 0.215f, 1)};
inline const ImVec4 kBandFrameColour = ImVec4(0.36f, 0.36f, 0.42f, 1);
inline constexpr float kInsetRight = 6;
inline constexpr float kBandBottom = 4;
ImVec4 band_colour(int depth);

// ---- Separator -------------------------------------------------------------------------------

// Air above and below the separator, so that the button after it ("Quit") stands apart.
inline constexpr float kSeparatorAir = 3;

// ---- Metrics ---------------------------------------------------------------------------------
// In pixels of a 96-dpi screen; the layout multiplies them by the screen's scale.

// A value box: a spinner's field, a translation pad's numbers.
inline constexpr float kFieldWidth = 80;
// Between a spinner's value field and its first arrow, and between the two arrows; each arrow is
// a square the frame height wide, so a spinner row ends 2 x (gap + frame height) after its field.
// A pad's value boxes and the pad are this far apart too.
inline constexpr float kSpinnerArrowGap = 2;
// Between the label column and the widgets, in the style's horizontal item spacings.
inline constexpr float kLabelGapInItemSpacings = 2;
// A translation pad's side, at least (it grows to fit the two value boxes of an XY pad).
inline constexpr float kPadSize = 40;
// A rotation ball's diameter.
inline constexpr float kBallSize = 72;

// ---- Rotation ball ---------------------------------------------------------------------------

// Segments of the ball's disc and rim.
inline constexpr int kBallSegments = 40;
// The x, y and z axes drawn on the ball: red, green, blue.
inline constexpr ImU32 kBallAxisColours[3] = {IM_COL32(235, 90, 90, 255), IM_COL32(90, 210, 90, 255),
                                              IM_COL32(100, 140, 255, 255)};
// An axis pointing away from the viewer is drawn with this alpha.
inline constexpr unsigned kBallFadedAlpha = 110;
// An axis's length as a share of the ball's radius, its line thickness and its end dot's radius.
inline constexpr float kBallAxisLength = 0.8f;
inline constexpr float kBallAxisThickness = 2.0f;
inline constexpr float kBallAxisDotRadius = 3.0f;

// ---- Translation pad -------------------------------------------------------------------------

// An arrow's length and its distance from the pad's centre, as shares of the pad's side; its
// half width as a share of its length. The centre dot's radius is half an arrow's length.
inline constexpr float kPadArrowLength = 0.17f;
inline constexpr float kPadArrowReach = 0.27f;
inline constexpr float kPadArrowHalfWidth = 0.6f;

}  // namespace glui_style
