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
#include "platform/capture.h"
#include "platform/displayconfig.h"
#include "platform/fwd.h"
#include "platform/geometry.h"

namespace pf {

class ParticleEmitter;
struct DecodedPicture;

// A large picture's tiles of kTile x kTile texels: those wholly transparent need no drawing and
// those wholly opaque no blending. Each tile's verdict holds for the texels around it too, which
// filtering reads at its edges.
struct PictureTiles {
  static constexpr int kTile = 64;
  enum Kind : std::uint8_t { Clear, Opaque, Mixed };
  int cols = 0, rows = 0;
  std::vector<Kind> kinds;  // row by row
  // Null when the picture is too small to gain or every tile is mixed. Pixels premultiplied RGBA.
  static std::shared_ptr<const PictureTiles> find(const std::uint8_t* rgba, int width, int height, int pitch);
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
  CapturedPixels renderToBuffer(DisplayObject* root, const Viewport& vp, int w, int h);
  // The frame last rendered to the window, letterbox included.
  CapturedPixels readScreen();
  bool saveScreen(const std::string& path);

  // Captures an object (and its children) at the output's pixel scale, its own alpha included.
  // The app captures through pf::capturePixels and its kin (platform/capture.h), which reach
  // these through the capturer the current renderer installs.
  CapturedPixels captureBuffer(DisplayObject* obj);
  // An image object (not inserted) holding the captured pixels, sized and centred on the object's
  // content bounds. Null when the object has no extent.
  std::shared_ptr<Image> captureImage(DisplayObject* obj);
  // The same image, its picture kept as a texture here (no pixels read back or uploaded): for a
  // capture only ever drawn again. The texture goes when the image does.
  std::shared_ptr<Image> captureTextureImage(DisplayObject* obj);

  // Cache bookkeeping: drops textures no live object uses. Runs by itself every second.
  void sweep();
  std::size_t textureCount() const { return textures_.size(); }
  std::size_t drawCalls() const { return drawCalls_; }  // geometry calls of the last render
  std::size_t targetSwitches() const { return targetSwitches_; }  // of the last render

  // Ways of drawing less, each drawing the same picture as without it (on by default; the
  // comparisons and benchmarks turn them off to draw the plain way).
  struct Features {
    bool cull = true;       // objects wholly off the target are not drawn
    bool maskCache = true;  // a masked object's composed picture is kept while it holds
    bool tiles = true;      // large pictures skip their transparent tiles, draw opaque ones unblended
    bool atlas = true;      // small pictures share atlas textures, so their draws join (at load)
    bool opaqueUnblended = true;  // opaque pictures at full strength replace what is under them
    bool joinDraws = true;        // draws of one texture and blend mode in a row go as one call
    bool occlusion = true;  // what a later opaque picture covers wholly is not drawn under it
    bool exactNearest = true;  // pictures laid texel for pixel are sampled nearest: the same texels
  };
  const Features& features() const { return features_; }
  void setFeatures(const Features& f) { features_ = f; }

 private:
  Renderer() = default;
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int uses = 0;
    bool opaque = false;  // every pixel has full alpha: drawn over without blending when it may be
    std::shared_ptr<const PictureTiles> tiles;
    // Where the picture lies in `tex`: all of it, or its place on an atlas page.
    int page = -1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float u(double s) const { return static_cast<float>(u0 + s * (u1 - u0)); }
    float v(double t) const { return static_cast<float>(v0 + t * (v1 - v0)); }
  };
  // Small pictures share pages, each placed with its edge texels repeated once around it so
  // filtering at its edges reads what it would read on a texture of its own. Pages fill shelf by
  // shelf and go when the last picture on them does.
  struct AtlasPage {
    SDL_Texture* tex = nullptr;
    int shelfY = 0, shelfH = 0, x = 0;
    int live = 0;
  };
  static constexpr int kAtlasSize = 2048, kAtlasMax = 256;
  bool placeInAtlas(SDL_Surface* premultiplied, Tex& t);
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
    // A masked object's composed picture, kept while what made it holds (see drawMasked).
    SDL_Texture* composed = nullptr;
    int composedW = 0, composedH = 0;
    std::uint64_t composedKey = 0;
  };
  struct Target {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };

  void drawObject(DisplayObject* o, const Affine& parentM, double parentAlpha, bool skipMask = false);
  void drawContent(DisplayObject* o, const Affine& m, double alpha, BlendMode blend);
  void drawChildren(Group* g, const Affine& m, double alpha);
  void drawMasked(DisplayObject* o, const Affine& parentM, double parentAlpha);
  void drawIsolated(Group* g, const Affine& parentM, double parentAlpha);
  void drawImage(Image* img, const Affine& m, double alpha, BlendMode blend);
  // Occlusion, planned before a frame: the pixel rectangles later opaque pictures cover for
  // certain, and the large upright pictures (by their order) that may leave them out.
  struct Occluder {
    int seq;
    int x0, y0, x1, y1;
  };
  void planOcclusion(DisplayObject* root, const Affine& m);
  void survey(DisplayObject* o, const Affine& parentM, double parentAlpha, bool inClip, int& seq);
  // A picture's upright quad (local corners, texture corners), less what later pictures cover.
  void cutQuad(const Affine& m, int seq, double xa, double ya, double xb, double yb, float ua, float va, float ub,
               float vb, SDL_Color c, SDL_Texture* tex, SDL_BlendMode mode, bool nearest);
  std::vector<Occluder> occluders_;
  std::unordered_map<const DisplayObject*, int> occludable_;
  int drawSeq_ = -1;  // the order of the picture being drawn, when it may be occluded
  void drawTiles(const Tex& t, const Affine& m, double x0, double y0, double w, double h, SDL_Color c, bool unblended,
                 SDL_BlendMode mode, bool nearest);
  // Whether the quad (local corners, texture corners on a texture of tw x th texels) lays each
  // texel on one whole pixel, so that filtering reads each texel alone.
  bool texelForPixel(const Affine& m, double xa, double ya, double xb, double yb, float ua, float va, float ub,
                     float vb, int tw, int th) const;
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
  Tex* upload(const std::string& path, DecodedPicture& d, bool asMask);
  // Before a frame that may show new objects (or always): walks the tree as drawing would,
  // without drawing, and loads the picture files it lacks together, decoded on several threads.
  void lookAhead(DisplayObject* root, const Affine& m, bool always);
  void loadPictures(const std::vector<std::pair<std::string, bool>>& files);
  Tex* adopt(SDL_Surface* premultipliedAbgr);

  // Batching.
  void use(SDL_Texture* tex, SDL_BlendMode mode, bool nearest = false);
  void flush();
  int vertex(const Affine& m, double x, double y, SDL_Color c, float u = 0, float v = 0);
  void tri(int a, int b, int c);
  void quad(const Affine& m, const double (&xs)[4], const double (&ys)[4], SDL_Color c, SDL_Texture* tex,
            float u0, float v0, float u1, float v1, SDL_BlendMode mode, bool nearest = false);
  void strip(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c,
             SDL_BlendMode mode);
  void fan(const Affine& m, const std::vector<Point>& pts, SDL_Color c, SDL_BlendMode mode);
  void polyline(const Affine& m, const std::vector<Point>& pts, double width, bool closed, SDL_Color c,
                SDL_BlendMode mode);

  Target& target(std::size_t index, int w, int h);
  void setTarget(SDL_Texture* t);
  void targetSize(int& w, int& h) const;
  CapturedPixels readTarget(int w, int h);
  // Renders a subtree into a new target texture of w x h pixels (the caller's), reading its
  // pixels into `read` when given. Null when no texture could be made.
  SDL_Texture* renderToTexture(DisplayObject* root, const Viewport& vp, int w, int h, CapturedPixels* read);
  // Where a capture of obj lies: its content bounds, the placement and the pixel size.
  bool capturePlacement(DisplayObject* obj, Bounds& b, Viewport& vp, int& w, int& h) const;
  std::uint64_t captures_ = 0;

  Features features_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* currentTarget_ = nullptr;
  // The clip of the innermost clipping group being drawn, in pixels of the current target.
  bool clipping_ = false;
  SDL_Rect clip_{0, 0, 0, 0};
  void applyClip();
  // Whether an object (not a group) placed by m lies wholly outside what the target shows.
  bool culled(DisplayObject& o, const Affine& m) const;
  int targetW_ = 0, targetH_ = 0;  // of the current target
  std::size_t targetSwitches_ = 0;
  std::unordered_map<std::string, Tex> textures_;
  bool lookingAhead_ = false;
  std::vector<std::pair<std::string, bool>> wanted_;  // files (and whether as masks) looked ahead to
  std::unordered_set<std::string> wantedKeys_;
  std::uint64_t objectsSeen_ = ~std::uint64_t{0};  // DisplayObject::made() at the last look ahead
  std::unordered_map<const DisplayObject*, Binding> bindings_;
  std::vector<Target> targets_;
  std::vector<AtlasPage> pages_;
  std::size_t maskDepth_ = 0;
  std::size_t composedPixels_ = 0;  // held by every binding's composed picture
  std::uint64_t frames_ = 0;
  std::size_t drawCalls_ = 0;
  SDL_Texture* batchTex_ = nullptr;
  SDL_BlendMode batchMode_ = SDL_BLENDMODE_NONE;
  bool batchNearest_ = false;
  // Picture textures (filtered by default) switched to nearest sampling for the draws that allow it.
  std::unordered_set<SDL_Texture*> nearest_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

// The renderer of the running app (null in code that runs without a window). Becoming the
// current renderer installs it as the capturer (platform/capture.h); null removes that.
Renderer* currentRenderer();
void setCurrentRenderer(Renderer* r);

}  // namespace pf
