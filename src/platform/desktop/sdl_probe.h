// Finds out who draws for OpenGL on this display: a graphics card, or a
// software rasteriser on the processor.
#pragma once

#include <string>

// The GL_RENDERER string of an OpenGL context on the default display, empty
// when there is no OpenGL. Asked in a child process, so that the driver it
// loads (tens of megabytes for a software rasteriser) never stays in this
// one; call it before SDL is initialised here.
std::string opengl_renderer_name();

// True for the renderer names of OpenGL drivers that draw on the processor.
bool names_software_rasteriser(const std::string& name);
