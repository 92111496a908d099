// main.cpp - the teaparty viewer: start up, then hand over to the GLUT main loop for good.
#include <GL/glut.h>

#include "app/startup.h"

int main(int argc, char** argv) {
  start_up(&argc, argv);
  glutMainLoop();  // never returns: the program ends by exit(0) from a callback
  return 0;
}
