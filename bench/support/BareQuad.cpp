/*
 * Builds the GL objects for one textured quad once, in the constructor, so that a frame costs just
 * a clear, three binds and one draw call. The constructor, Draw and the destructor all work on the
 * current context, so the one that made the object must be current throughout. Draw sets the
 * viewport, program and bindings itself and relies on none left by other code.
 */
#include "bench/support/BareQuad.h"

#include <utility>

namespace bench_support {

BareQuad::BareQuad(const unsigned char* pixels) {
    const char* vs =
        "#version 330 core\nlayout(location=0) in vec2 p;out vec2 uv;"
        "void main(){uv=p*0.5+0.5;gl_Position=vec4(p*0.8,0.0,1.0);}";
    const char* fs =
        "#version 330 core\nin vec2 uv;uniform sampler2D t;out vec4 c;void main(){c=texture(t,uv);}";
    prog = glCreateProgram();
    for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        GLuint sh = glCreateShader(type);
        glShaderSource(sh, 1, &src, nullptr);
        glCompileShader(sh);
        glAttachShader(prog, sh);
        // The shader stays alive while attached to prog; this lets it go together with the
        // program.
        glDeleteShader(sh);
    }
    glLinkProgram(prog);
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Stores the bound vbo in the vao, so Draw needs to bind only the vao.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The default minifying filter needs mipmaps, and only level 0 is uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

BareQuad::~BareQuad() {
    glDeleteTextures(1, &tex);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(prog);
    glBindVertexArray(0);
}

void BareQuad::Draw(int width, int height) const {
    glViewport(0, 0, width, height);
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(prog);
    glBindVertexArray(vao);
    glBindTexture(GL_TEXTURE_2D, tex);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace bench_support
