#pragma once
// Draws the display tree with SDL's renderer on OpenGL. Every draw is a batch of triangles
// through SDL_RenderGeometry; textures hold premultiplied alpha so blend modes, group alpha and
// masks composite correctly. Textures are cached per file and released when no object uses them.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/basedir.h"
#include "platform/displayconfig.h"
#include "platform/fwd.h"
#include "platform/geometry.h"

namespace pf {

class ParticleEmitter;
struct DecodedPicture;

// Straight-alpha RGBA pixels, rows top to bottom.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  // Channels of one pixel; all zero outside the buffer.
  struct Px {
    int r = 0, g = 0, b = 0, a = 0;
  };
  Px at(int x, int y) const;
};

// Premultiplies straight-alpha RGBA pixels (bytes R, G, B, A) in place: each colour becomes
// (c * a + 127) / 255. For a mask, luminance times alpha becomes all four channels (coverage).
// Returns whether every pixel has full alpha.
bool premultiplyPixels(std::uint8_t* rgba, int width, int height, int pitch, bool asMask);

// Where content units land on an output: pixel = content * scale + offset.
struct Viewport {
  double scale = 1, offsetX = 0, offsetY = 0;
  Affine affine() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};
// The content area of a display configuration fitted (letterboxed) into an output of w x h pixels.
Viewport fitContent(const DisplayConfig& dc, int outW, int outH);

struct RendererOptions {
  int width = 1334, height = 750;  // window size in screen pixels
  bool visible = true;
  bool resizable = true;
  std::string title = "nolu";
};

class Renderer {
 public:
  // Opens a window and an OpenGL renderer (SDL video must be initialised). Null on failure.
  static std::unique_ptr<Renderer> create(const RendererOptions& opts = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* sdl() const { return renderer_; }
  void outputSize(int& w, int& h) const;
  // The engine's content area fitted to the current output.
  Viewport viewport() const;

  // Clears to black and draws the tree letterboxed into the window (not presented yet).
  void render(Group* stage);
  void present();
  // Renders a subtree with a given placement into an offscreen RGBA buffer of w x h pixels.
  PixelBuffer renderToBuffer(DisplayObject* root, const Viewport& vp, int w, int h);
  // The frame last rendered to the window, letterbox included.
  PixelBuffer readScreen();
  bool saveScreen(const std::string& path);

  // Captures an object (and its children) at screen resolution, its own alpha included.
  PixelBuffer captureBuffer(DisplayObject* obj);
  // An image object (not inserted) holding the captured pixels, sized and centred on the object's
  // content bounds. Null when the object has no extent.
  std::shared_ptr<Image> captureImage(DisplayObject* obj);
  // Writes the capture as a PNG into a base directory (not the resource folder).
  bool captureFile(DisplayObject* obj, const std::string& file, BaseDir dir);

  // Cache bookkeeping: drops textures no live object uses. Runs by itself every second.
  void sweep();
  std::size_t textureCount() const { return textures_.size(); }
  std::size_t drawCalls() const { return drawCalls_; }  // geometry calls of the last render

 private:
  Renderer() = default;
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int uses = 0;
    bool opaque = false;  // every pixel has full alpha: drawn over without blending when it may be
  };
  struct Slot {
    Tex* tex = nullptr;
    std::string key;
    std::uint64_t version = 0;
    double scale = 0;
  };
  struct Binding {
    std::weak_ptr<DisplayObject> obj;
    Slot main, mask;
    std::vector<Slot> more;  // meshes: one per batch picture
  };
  struct Target {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };

  void drawObject(DisplayObject* o, const Affine& parentM, double parentAlpha, bool skipMask = false);
  void drawContent(DisplayObject* o, const Affine& m, double alpha, BlendMode blend);
  void drawChildren(Group* g, const Affine& m, double alpha);
  void drawMasked(DisplayObject* o, const Affine& parentM, double parentAlpha);
  void drawImage(Image* img, const Affine& m, double alpha, BlendMode blend);
  void drawSprite(Sprite* s, const Affine& m, double alpha, BlendMode blend);
  void drawEmitter(ParticleEmitter* e, const Affine& m, double alpha, BlendMode blend);
  void drawText(Text* t, const Affine& m, double alpha, BlendMode blend);
  void drawShape(DisplayObject* o, const Affine& m, double alpha, BlendMode blend);
  void drawMesh(Mesh* mesh, const Affine& m, double alpha, BlendMode blend);
  void release(Binding& b);

  Binding& binding(DisplayObject* o);
  Tex* fileTexture(Slot& slot, const std::string& key, bool asMask);
  Tex* pixelTexture(Slot& slot, Image* img);
  Tex* textTexture(Slot& slot, Text* t, double scale);
  void bindTex(Slot& slot, Tex* t, const std::string& key);
  Tex* loadFile(const std::string& path, bool asMask);
  Tex* upload(const std::string& path, DecodedPicture& d);
  // Before a frame that may show new objects (or always): walks the tree as drawing would,
  // without drawing, and loads the picture files it lacks together, decoded on several threads.
  void lookAhead(DisplayObject* root, const Affine& m, bool always);
  void loadPictures(const std::vector<std::pair<std::string, bool>>& files);
  Tex* adopt(SDL_Surface* premultipliedAbgr);

  // Batching.
  void use(SDL_Texture* tex, SDL_BlendMode mode);
  void flush();
  int vertex(const Affine& m, double x, double y, SDL_Color c, float u = 0, float v = 0);
  void tri(int a, int b, int c);
  void quad(const Affine& m, const double (&xs)[4], const double (&ys)[4], SDL_Color c, SDL_Texture* tex,
            float u0, float v0, float u1, float v1, SDL_BlendMode mode);
  void strip(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c,
             SDL_BlendMode mode);
  void fan(const Affine& m, const std::vector<Point>& pts, SDL_Color c, SDL_BlendMode mode);
  void polyline(const Affine& m, const std::vector<Point>& pts, double width, bool closed, SDL_Color c,
                SDL_BlendMode mode);

  Target& target(std::size_t index, int w, int h);
  void setTarget(SDL_Texture* t);
  void targetSize(int& w, int& h) const;
  PixelBuffer readTarget(int w, int h);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* currentTarget_ = nullptr;
  // The clip of the innermost clipping group being drawn, in pixels of the current target.
  bool clipping_ = false;
  SDL_Rect clip_{0, 0, 0, 0};
  void applyClip();
  bool outsideClip(const DisplayObject& o, const Affine& parentM) const;
  double pixelScale_ = 1;  // pixels per content unit of the drawing in progress
  std::unordered_map<std::string, Tex> textures_;
  bool lookingAhead_ = false;
  std::vector<std::pair<std::string, bool>> wanted_;  // files (and whether as masks) looked ahead to
  std::unordered_set<std::string> wantedKeys_;
  std::uint64_t objectsSeen_ = ~std::uint64_t{0};  // DisplayObject::made() at the last look ahead
  std::unordered_map<const DisplayObject*, Binding> bindings_;
  std::vector<Target> targets_;
  std::size_t maskDepth_ = 0;
  std::uint64_t frames_ = 0;
  std::size_t drawCalls_ = 0;
  SDL_Texture* batchTex_ = nullptr;
  SDL_BlendMode batchMode_ = SDL_BLENDMODE_NONE;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

// The renderer of the running app (null in code that runs without a window).
Renderer* currentRenderer();
void setCurrentRenderer(Renderer* r);

// Captures through the current renderer; with none a diagnostic is printed and nothing returned.
std::shared_ptr<Image> captureToImage(DisplayObject* obj);
bool captureToFile(DisplayObject* obj, const std::string& file, BaseDir dir);
PixelBuffer captureToBuffer(DisplayObject* obj);

// Writes straight-alpha RGBA pixels as a PNG; false on failure.
bool savePng(const PixelBuffer& px, const std::string& path);

}  // namespace pf
