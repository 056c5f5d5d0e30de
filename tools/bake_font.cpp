// bake_font FONT.ttf OUT.atlas: renders the UI font's signed-distance atlas
// once, at build time, into the file the game loads at start-up (so neither
// front end ships the TrueType file or spends its start-up rendering glyphs).
// Only the glyphs the game's texts use are kept.
#include <cstdio>

#include "engine/render/font_atlas.h"
#include "scene/ui_glyphs.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bake_font FONT.ttf OUT.atlas\n");
    return 2;
  }
  eng::render::FontAtlas atlas;
  if (!atlas.Build(argv[1])) return 1;
  atlas.KeepOnly(kUiGlyphs);
  if (!atlas.Save(argv[2])) {
    std::fprintf(stderr, "bake_font: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("bake_font: %s (%dx%d)\n", argv[2], atlas.width, atlas.height);
  return 0;
}
