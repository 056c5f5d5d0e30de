// The renderer's only GL include: OpenGL ES 2.0, which is also what WebGL 1
// offers (no VAOs, 16-bit indices, RGBA/LUMINANCE textures, no mipmaps).
#pragma once
#include <GLES2/gl2.h>
