// view_windows.h - the three view windows as GLUT windows: their callbacks registered, the frame
// swapped, the view a window shows, and the idle pass's redisplays. The viewer and the page link
// it; what draws offscreen (teaparty-snapshot) does not, and so links no window system.
// Depends on: render/render.h (the frame and the GL state each window gets), GLUT.
#pragma once

// Gives the current, just created view window its lights, material, GL switches, evaluator
// grid and GLUT callbacks; run once in each view's context.
void windowinit();
// Display callback of the three view windows: one frame of the current one, then its swap.
void display();
// The view (FRONT_WINDOW, SIDE_WINDOW or PERSPECTIVE_WINDOW) the current GLUT window shows, or
// -1 for any other window.
int current_view_window();
// Idle callback: advances the scene time while the sun moves and posts a redraw of all three
// views; leaves the Perspective window current.
void myGlutIdle();
// Marks the Front, Side and Perspective windows for redisplay, in that order; leaves the
// Perspective window current (refresh and myGlutIdle both end this way).
void post_view_redisplays();
