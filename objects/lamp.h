// lamp.h - the street lamp (pole and globe) and the sun.
#pragma once

void pole();
void light();
void sun();
