// freeglut.h - the part of GLUT (with freeglut's additions) that teaparty calls, for the page's
// canvases: a window is a canvas with its own WebGL 2 context, callbacks come from DOM events and
// the browser's animation frames (canvas_glut.cpp). Shadows the system's GLUT in the web build
// only; the names and values are GLUT's, so the viewer and the toolkit compile unchanged.
// Not here: menus, overlays, game mode, stroke fonts. The solids are the objects' own meshes of
// them (site/glut_solids.cpp), the same vertices as freeglut's; the bitmap fonts 8x13 and
// Helvetica 12 are freeglut's glyphs, made from the same X11 fonts (site/glut_fonts.cpp).
#ifndef TEAPARTY_SITE_GLUT_H
#define TEAPARTY_SITE_GLUT_H

#include <GL/gl.h>
#include <GL/glu.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GLUT_RGB 0
#define GLUT_RGBA 0
#define GLUT_SINGLE 0
#define GLUT_DOUBLE 2
#define GLUT_DEPTH 16

#define GLUT_LEFT_BUTTON 0
#define GLUT_MIDDLE_BUTTON 1
#define GLUT_RIGHT_BUTTON 2
#define GLUT_DOWN 0
#define GLUT_UP 1
#define GLUT_LEFT 0
#define GLUT_ENTERED 1

#define GLUT_ACTIVE_SHIFT 1
#define GLUT_ACTIVE_CTRL 2
#define GLUT_ACTIVE_ALT 4

#define GLUT_KEY_F1 1
#define GLUT_KEY_F12 12
#define GLUT_KEY_LEFT 100
#define GLUT_KEY_UP 101
#define GLUT_KEY_RIGHT 102
#define GLUT_KEY_DOWN 103
#define GLUT_KEY_PAGE_UP 104
#define GLUT_KEY_PAGE_DOWN 105
#define GLUT_KEY_HOME 106
#define GLUT_KEY_END 107
#define GLUT_KEY_INSERT 108
#define GLUT_KEY_DELETE 0x006F  // freeglut's
#define GLUT_KEY_SHIFT_L 0x0070
#define GLUT_KEY_CTRL_L 0x0072

#define GLUT_WINDOW_X 100
#define GLUT_WINDOW_Y 101
#define GLUT_WINDOW_WIDTH 102
#define GLUT_WINDOW_HEIGHT 103
#define GLUT_SCREEN_WIDTH 200
#define GLUT_SCREEN_HEIGHT 201
#define GLUT_SCREEN_WIDTH_MM 202
#define GLUT_SCREEN_HEIGHT_MM 203
#define GLUT_INIT_WINDOW_X 500
#define GLUT_INIT_WINDOW_Y 501
#define GLUT_INIT_WINDOW_WIDTH 502
#define GLUT_INIT_WINDOW_HEIGHT 503
#define GLUT_INIT_DISPLAY_MODE 504
#define GLUT_ELAPSED_TIME 700
#define GLUT_INIT_STATE 0x007C

// GLUT's handles of its bitmap fonts (freeglut's numbers; only these two are drawn).
#define GLUT_BITMAP_8_BY_13 ((void*)0x0003)
#define GLUT_BITMAP_HELVETICA_12 ((void*)0x0007)

#define GLUT_CURSOR_RIGHT_ARROW 0
#define GLUT_CURSOR_LEFT_ARROW 1
#define GLUT_CURSOR_INFO 2
#define GLUT_CURSOR_CYCLE 5
#define GLUT_CURSOR_TEXT 8
#define GLUT_CURSOR_CROSSHAIR 9
#define GLUT_CURSOR_UP_DOWN 10
#define GLUT_CURSOR_LEFT_RIGHT 11
#define GLUT_CURSOR_INHERIT 100

void glutInit(int* argc, char** argv);
void glutInitDisplayMode(unsigned int mode);
void glutInitWindowPosition(int x, int y);
void glutInitWindowSize(int width, int height);
void glutMainLoop(void);

int glutCreateWindow(const char* title);
int glutGetWindow(void);
void glutSetWindow(int window);
void glutReshapeWindow(int width, int height);
void glutPostRedisplay(void);
void glutPostWindowRedisplay(int window);
void glutSwapBuffers(void);
void glutShowWindow(void);
void glutHideWindow(void);
void glutSetCursor(int cursor);
void glutIgnoreKeyRepeat(int ignore);

void glutDisplayFunc(void (*callback)(void));
void glutReshapeFunc(void (*callback)(int, int));
void glutKeyboardFunc(void (*callback)(unsigned char, int, int));
void glutKeyboardUpFunc(void (*callback)(unsigned char, int, int));
void glutSpecialFunc(void (*callback)(int, int, int));
void glutMouseFunc(void (*callback)(int, int, int, int));
void glutMotionFunc(void (*callback)(int, int));
void glutPassiveMotionFunc(void (*callback)(int, int));
void glutEntryFunc(void (*callback)(int));
void glutIdleFunc(void (*callback)(void));
void glutTimerFunc(unsigned int msecs, void (*callback)(int), int value);

void glutSolidCube(double edge);
void glutWireCube(double edge);
void glutSolidSphere(double radius, int slices, int stacks);
void glutWireSphere(double radius, int slices, int stacks);
void glutSolidTorus(double inner_radius, double outer_radius, int sides, int rings);
void glutWireTorus(double inner_radius, double outer_radius, int sides, int rings);

void glutBitmapCharacter(void* font, int character);
void glutBitmapString(void* font, const unsigned char* string);
int glutBitmapWidth(void* font, int character);
int glutBitmapLength(void* font, const unsigned char* string);
int glutBitmapHeight(void* font);

int glutGet(GLenum what);
int glutGetModifiers(void);

// Not GLUT's: the page's own. Window's canvas shows each of its pixels as 1/scale of a CSS pixel
// (1 until told), so a window drawn at the screen's density takes the room it takes at 96 dpi.
void canvas_glut_window_scale(int window, float scale);

#ifdef __cplusplus
}
#endif

#endif  // TEAPARTY_SITE_GLUT_H
