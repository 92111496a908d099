// reset.h - the Perspective view put back as it starts: what the panel's "Reset" does.
#pragma once

// "Reset" button callback: the Perspective view unrotated, unzoomed and unpanned (id unused).
// Writes only the scene state; the panel shows it at the next frame's sync.
void resetPerspective(int id);
