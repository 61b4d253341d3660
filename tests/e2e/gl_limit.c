/* gl_limit.c -- prints the largest window width and height the GL on this display draws: the
   smaller of its viewport and texture size limits, as the real backend reads them.
   Usage: e2e_gl_limit   (exit code 1 and a line on standard error when no GL context is had) */
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <stdio.h>

int main(void) {
    if (!glfwInit()) {
        fprintf(stderr, "gl_limit: no display\n");
        return 1;
    }
    /* The same context the program asks for, in a window never shown. */
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, "gl_limit", NULL, NULL);
    if (!window) {
        fprintf(stderr, "gl_limit: no GL context\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    GLint viewport[2] = {0, 0}, texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    GLint limit = viewport[0] < viewport[1] ? viewport[0] : viewport[1];
    if (texture < limit) limit = texture;
    printf("%d\n", (int)limit);
    glfwDestroyWindow(window);
    glfwTerminate();
    return limit > 0 ? 0 : 1;
}
