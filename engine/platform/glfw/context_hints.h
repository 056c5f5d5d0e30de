// The GL context the desktop window asks for: OpenGL ES 2.0, which is also
// what the page's WebGL 1 is, with a 24-bit depth buffer and the given
// multisampling. Call after glfwInit, before glfwCreateWindow.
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
