// effects.h -- background stars and particles
#pragma once

int bb_kivo_ResetStars();
int bb_kivo_DoStars();
int bb_kivo_DoParticles();
