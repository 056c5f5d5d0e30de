// The GL context both GLFW front ends ask for (the desktop window and the
// page's canvas, through emscripten's GLFW): OpenGL ES 2.0, which is also
// WebGL 1, with a 24-bit depth buffer and the given multisampling. Call
// after glfwInit, before glfwCreateWindow.
#pragma once
#include <GLFW/glfw3.h>

namespace eng::glfw {

inline void HintGles2Context(int samples) {
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, samples);
}

}  // namespace eng::glfw
