// Finds out who draws for OpenGL on this display: a graphics card, or a
// software rasteriser on the processor.
#pragma once

#include <sys/types.h>

#include <string>

// The question, asked in a child process so that the driver it loads (tens
// of megabytes for a software rasteriser) never stays in this one. Started
// before SDL is initialised here, so that the two overlap; answered after.
struct opengl_probe {
  pid_t child = -1;
  int answer = -1;  // read end of the pipe the child writes the name to
};
// x11: ask GLX directly, as SDL's OpenGL renderer on X will (cheaper than
// a window through SDL); otherwise through a hidden SDL window.
opengl_probe start_opengl_probe(bool x11);
// The GL_RENDERER string of an OpenGL context on the default display, empty
// when there is no OpenGL or the child gave no answer within 3 s.
std::string finish_opengl_probe(opengl_probe& p);

// True for the renderer names of OpenGL drivers that draw on the processor.
bool names_software_rasteriser(const std::string& name);
