// tree.h - the tree: trunk, two branches with their sprouts, and the crown.
#pragma once

void trunk();
void branch();
void sprout();
void branch_2();
void sprout_2();
void leaves();
