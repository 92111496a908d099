// glut.h - GLUT for the page: everything is in freeglut.h.
#include <GL/freeglut.h>
