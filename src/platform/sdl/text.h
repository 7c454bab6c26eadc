#pragma once
// Fonts and text layout through SDL2_ttf: a registry from the app's font names to TTF files,
// line breaking shared by measuring and drawing, and rendering of a text into a surface.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace pf {

// TTF file for a font name: the resource folder's "fonts/" by a small table, then any TTF in
// "fonts/", then the system's DejaVu Sans. Empty when nothing at all is found.
std::string fontFileFor(const std::string& fontName);
// Sets the resource folder searched for "fonts/"; empty goes back to the default, the engine's
// resource root.
void setFontResourceDir(const std::string& dir);

// An open font at a pixel size (cached for the run; null when the file cannot be opened).
TTF_Font* openFont(const std::string& fontName, int pixelSize);

struct TextLayout {
  std::vector<std::string> lines;
  double width = 0, height = 0;  // the box: the wrap width when given, else the widest line
  double lineHeight = 0;
};
// Breaks text at '\n' and, with a wrap width (same units as pixelSize), between words.
TextLayout layoutText(const std::string& text, const std::string& fontName, double size, double wrapWidth);

// Closes every cached font and the text system (end of a run).
void closeFonts();

// Installs the SDL2_ttf measurer into the display layer (Text::width/height become real).
// Safe to call more than once.
bool installTextMeasurer();

// White glyphs (alpha coverage, premultiplied) of a text drawn at `scale` pixels per unit,
// in a surface of ABGR8888; null for an empty text or a failure.
SDL_Surface* renderTextSurface(const std::string& text, const std::string& fontName, double size, double wrapWidth,
                               TextAlign align, double scale);

}  // namespace pf
