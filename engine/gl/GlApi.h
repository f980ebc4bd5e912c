#pragma once
// The OpenGL entry points for this build: OpenGL ES 3.0 (WebGL 2) in the browser, OpenGL 3.3 core
// through libepoxy on the desktop. GL_VERSION_LINE starts every shader: the same shader text serves both.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define SCOUR_GL_VERSION_LINE "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#include <epoxy/gl.h>
#define SCOUR_GL_VERSION_LINE "#version 330 core\n"
#endif
