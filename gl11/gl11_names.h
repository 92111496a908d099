// gl11_names.h - force-included (-include gl11/gl11_names.h) into the scene's routines when they
// are built for the OpenGL 1.1 layer: GL's and GLU's own headers first, so that their
// declarations keep GL's names, then every GL 1.1 and GLU name the routines call mapped onto
// the layer. The desktop build never sees this file and calls libGL itself.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include "gl11/gl11.h"

#define glGetError gl11_get_error
#define glGetFloatv gl11_get_floatv
#define glGetIntegerv gl11_get_integerv
#define glIsEnabled gl11_is_enabled
#define glEnable gl11_enable
#define glPushAttrib gl11_push_attrib
#define glPopAttrib gl11_pop_attrib
#define glDisable gl11_disable
#define glShadeModel gl11_shade_model
#define glMatrixMode gl11_matrix_mode
#define glLoadIdentity gl11_load_identity
#define glLoadMatrixf gl11_load_matrixf
#define glMultMatrixf gl11_mult_matrixf
#define glPushMatrix gl11_push_matrix
#define glPopMatrix gl11_pop_matrix
#define glTranslatef gl11_translatef
#define glTranslated gl11_translated
#define glRotatef gl11_rotatef
#define glScalef gl11_scalef
#define glOrtho gl11_ortho
#define gluLookAt glu11_look_at
#define glColor3f gl11_color3f
#define glColor3fv gl11_color3fv
#define glColor4f gl11_color4f
#define glColor4fv gl11_color4fv
#define glNormal3f gl11_normal3f
#define glLightfv gl11_lightfv
#define glLightf gl11_lightf
#define glLightModelfv gl11_light_modelfv
#define glLightModeli gl11_light_modeli
#define glMaterialfv gl11_materialfv
#define glMaterialf gl11_materialf
#define glBegin gl11_begin
#define glEnd gl11_end
#define glVertex2i gl11_vertex2i
#define glVertex2f gl11_vertex2f
#define glVertex3f gl11_vertex3f
#define glRasterPos2i gl11_raster_pos2i
#define glRasterPos2f gl11_raster_pos2f
#define glRasterPos3f gl11_raster_pos3f
#define glPixelStorei gl11_pixel_storei
#define glBitmap gl11_bitmap
#define glEnableClientState gl11_enable_client_state
#define glDisableClientState gl11_disable_client_state
#define glVertexPointer gl11_vertex_pointer
#define glNormalPointer gl11_normal_pointer
#define glDrawArrays gl11_draw_arrays
#define glDrawElements gl11_draw_elements
#define glMap2f gl11_map2f
#define glMapGrid2f gl11_map_grid2f
#define glEvalMesh2 gl11_eval_mesh2
#define gluNewQuadric glu11_new_quadric
#define gluDeleteQuadric glu11_delete_quadric
#define gluQuadricDrawStyle glu11_quadric_draw_style
#define gluQuadricNormals glu11_quadric_normals
#define gluQuadricOrientation glu11_quadric_orientation
#define gluCylinder glu11_cylinder
