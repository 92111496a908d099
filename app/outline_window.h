// outline_window.h - the viewer's "Scene Graph" window: the 17 nodes in the order the walk
// visits them; the pointer (or the keyboard's focus) on a node lights up its drawing in the
// three views; what the node hands on to its children; and the walk step by step.
// Opens with --outline, or with G in any view; with neither, the viewer is as it always was.
#pragma once

// Called with the window's GLUT id as it is created, the window current: the desktop gives it
// its X class and watches it as the four are watched; the page has no X and sets nothing.
extern void (*outline_window_opened)(int glut_id);

// G in the views opens and hides the window from now on; open opens it at once (--outline).
void offer_outline(bool open);

// Opens the window (beside the panel) the first time, then shows or hides it. While it is
// hidden the views draw exactly as without it.
void toggle_outline();
// Shows (opening it the first time) or hides the window.
void show_outline(bool shown);
// Lights up step `step` of the walk as the pointer resting on its row would (-1: none); the
// benchmark's way of timing a lit frame without a pointer.
void light_outline_node(int step);
