#pragma once
// The benches' floor for a drawn frame: one program, one textured quad covering most of the screen,
// on whatever OpenGL 3.3 context is current. bench_render times its frames; bench_startup times a
// process that makes it and draws it once.
#include <epoxy/gl.h>

namespace bench_support {

class BareQuad {
  public:
    // Compiles the program and uploads the quad and a 512x512 RGBA texture from `pixels`.
    explicit BareQuad(const unsigned char* pixels);
    ~BareQuad();
    BareQuad(const BareQuad&) = delete;
    BareQuad& operator=(const BareQuad&) = delete;

    // Clears a width x height viewport and draws the quad.
    void Draw(int width, int height) const;

  private:
    GLuint prog = 0, vao = 0, vbo = 0, tex = 0;
};

}  // namespace bench_support
