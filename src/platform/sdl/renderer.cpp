#include "platform/sdl/renderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/display.h"
#include "platform/drawdigest.h"
#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/log.h"
#include "platform/mesh.h"
#include "platform/particles.h"
#include "platform/sdl/text.h"
#include "platform/storage.h"

namespace pf {

// A picture file decoded and premultiplied, ready to upload; safe on any thread (every call has
// its own decoder state and SDL keeps its error text per thread).
struct DecodedPicture {
  SDL_Surface* surface = nullptr;
  bool opaque = false;
  std::shared_ptr<const PictureTiles> tiles;
  std::string error;
};

namespace {

Renderer* g_current = nullptr;

// Straight-alpha RGBA pixels as a PNG, written beside the target and renamed over it, so a
// failed write leaves no half file.
bool writePngFile(const CapturedPixels& px, const std::string& path) {
  if (px.empty() || px.rgba.size() < static_cast<std::size_t>(px.width) * px.height * 4) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px.rgba.data()), px.width, px.height,
                                                      32, px.width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) return false;
  const std::string tmp = path + ".part";
  bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
  SDL_FreeSurface(s);
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    print("Error: cannot write", path);
    return false;
  }
  return true;
}

Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }

// Blend modes for premultiplied colour.
SDL_BlendMode compose(SDL_BlendFactor s, SDL_BlendFactor d, SDL_BlendFactor sa, SDL_BlendFactor da) {
  return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, sa, da, SDL_BLENDOPERATION_ADD);
}
SDL_BlendMode sdlBlend(BlendMode m) {
  static const SDL_BlendMode normal =
      compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  static const SDL_BlendMode add = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE,
                                           SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  static const SDL_BlendMode multiply =
      compose(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  static const SDL_BlendMode screen =
      compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDFACTOR_ONE,
              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
  static const SDL_BlendMode clear =
      compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ZERO);
  switch (m) {
    case BlendMode::Add: return add;
    case BlendMode::Multiply: return multiply;
    case BlendMode::Screen: return screen;
    case BlendMode::Clear: return clear;
    default: return normal;
  }
}
// Keeps the destination only where it is covered: the subject of a mask drawn onto its mask.
SDL_BlendMode srcInBlend() {
  static const SDL_BlendMode m =
      compose(SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ZERO);
  return m;
}
SDL_BlendMode copyBlend() {
  static const SDL_BlendMode m =
      compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO);
  return m;
}

std::uint8_t byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

SDL_Color premul(const Color& c, double alpha) {
  double a = std::clamp(c.a * alpha, 0.0, 1.0);
  return SDL_Color{byte(c.r * a), byte(c.g * a), byte(c.b * a), byte(a)};
}

// One channel times alpha over 255, rounded to nearest, for two channels in the 16-bit lanes of
// `v` (0x00BB00RR): the same numbers as (c * a + 127) / 255 without a division.
inline std::uint32_t scaleLanes(std::uint32_t v, std::uint32_t a) {
  v = v * a + 0x00800080u;
  return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

bool premultiplyInPlace(SDL_Surface* s, bool asMask) {
  SDL_LockSurface(s);
  const bool opaque = premultiplyPixels(static_cast<std::uint8_t*>(s->pixels), s->w, s->h, s->pitch, asMask);
  SDL_UnlockSurface(s);
  return opaque;
}

// An ABGR8888 copy of a surface, premultiplied (the source is left as it is).
SDL_Surface* toPremultiplied(SDL_Surface* src, bool asMask, bool* opaque = nullptr) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!s) return nullptr;
  const bool allOpaque = premultiplyInPlace(s, asMask);
  if (opaque) *opaque = allOpaque;
  return s;
}

DecodedPicture decodePicture(const std::string& path, bool asMask) {
  DecodedPicture d;
  if (!path.empty()) {
    d.error = pictureTooLarge(path);
    if (!d.error.empty()) return d;
  }
  SDL_Surface* raw = path.empty() ? nullptr : IMG_Load(path.c_str());
  if (!raw) {
    d.error = path.empty() ? "no file name" : IMG_GetError();
    return d;
  }
  const SDL_PixelFormat* f = raw->format;
  // A picture without alpha (a photo) needs no premultiplying once widened to four channels.
  const bool noAlpha = !asMask && !SDL_ISPIXELFORMAT_ALPHA(f->format) && !SDL_ISPIXELFORMAT_INDEXED(f->format) &&
                       !SDL_HasColorKey(raw);
  if (f->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(raw)) {
    // Decoded straight into the upload format: premultiplied where it lies, no second copy.
    d.opaque = premultiplyInPlace(raw, asMask);
    d.surface = raw;
  } else {
    if (noAlpha) {
      d.surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
      d.opaque = d.surface != nullptr;
    } else {
      d.surface = toPremultiplied(raw, asMask, &d.opaque);
    }
    if (!d.surface) d.error = SDL_GetError();
    SDL_FreeSurface(raw);
  }
  // An opaque picture is drawn unblended whole; a mask is never drawn as a picture.
  if (d.surface && !asMask && !d.opaque)
    d.tiles = PictureTiles::find(static_cast<const std::uint8_t*>(d.surface->pixels), d.surface->w, d.surface->h,
                                 d.surface->pitch);
  return d;
}

std::string resolve(const std::string& file, BaseDir dir) {
  return hasEngine() ? engine().storage().pathFor(file, dir) : file;
}

// Where an object's parents put its local space in content space.
Affine parentsTransform(const DisplayObject* o) {
  Affine r;
  for (Group* g = o->parent(); g; g = g->parent()) {
    Point off = g->childOffset();
    r = g->localTransform() * translate(off.x, off.y) * r;
  }
  return r;
}

double cross(const Point& o, const Point& a, const Point& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
  double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping of a simple polygon (either winding, concave allowed) into index triples.
std::vector<int> triangulate(const std::vector<Point>& pts) {
  std::vector<int> out;
  int n = static_cast<int>(pts.size());
  if (n < 3) return out;
  double area = 0;
  for (int i = 0; i < n; ++i) {
    const Point &a = pts[i], &b = pts[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = area >= 0 ? i : n - 1 - i;  // counter-clockwise in maths terms
  int guard = 0;
  while (idx.size() > 3 && guard++ < 4 * n * n) {
    bool clipped = false;
    int m = static_cast<int>(idx.size());
    for (int i = 0; i < m; ++i) {
      int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
      const Point &a = pts[ia], &b = pts[ib], &c = pts[ic];
      double cr = cross(a, b, c);
      if (cr <= 1e-12) continue;  // reflex or flat
      bool inside = false;
      for (int j = 0; j < m && !inside; ++j) {
        int k = idx[j];
        if (k == ia || k == ib || k == ic) continue;
        inside = inTriangle(pts[k], a, b, c);
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      idx.erase(idx.begin() + i);
      clipped = true;
      break;
    }
    if (!clipped) {
      // Degenerate (collinear or self-touching) rest: drop a flat vertex, else fan it.
      bool dropped = false;
      for (int i = 0; i < m && !dropped; ++i) {
        const Point &a = pts[idx[(i + m - 1) % m]], &b = pts[idx[i]], &c = pts[idx[(i + 1) % m]];
        if (std::abs(cross(a, b, c)) <= 1e-12) {
          idx.erase(idx.begin() + i);
          dropped = true;
        }
      }
      if (!dropped) {
        for (int i = 1; i + 1 < m; ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
        return out;
      }
    }
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

// Outline of a rounded box, clockwise on screen, `seg` steps per corner (0: sharp corners).
std::vector<Point> roundedOutline(double x0, double y0, double w, double h, double r, int seg) {
  std::vector<Point> pts;
  r = std::clamp(r, 0.0, std::min(std::abs(w), std::abs(h)) / 2);
  const double cx[4] = {x0 + w - r, x0 + w - r, x0 + r, x0 + r};
  const double cy[4] = {y0 + r, y0 + h - r, y0 + h - r, y0 + r};
  const double start[4] = {-M_PI / 2, 0, M_PI / 2, M_PI};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i <= seg; ++i) {
      double t = start[c] + (seg ? (M_PI / 2) * i / seg : 0);
      pts.push_back({cx[c] + r * std::cos(t), cy[c] + r * std::sin(t)});
    }
  return pts;
}

std::vector<Point> circleOutline(double cx, double cy, double r, int n) {
  std::vector<Point> pts;
  for (int i = 0; i < n; ++i) {
    double t = 2 * M_PI * i / n;
    pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  return pts;
}

}  // namespace

bool premultiplyPixels(std::uint8_t* pixels, int w, int h, int pitch, bool asMask) {
  std::uint32_t allAlpha = 0xFFu;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    if (asMask) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = row + 4 * x;
        unsigned lum = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
        unsigned v = lum * p[3] / 255u;
        p[0] = p[1] = p[2] = p[3] = static_cast<std::uint8_t>(v);
        allAlpha &= v;
      }
      continue;
    }
    // Branch-free, a word a pixel, so the compiler can vectorise it: a full-screen picture goes
    // through here on every cold load. Bytes R, G, B, A: alpha is the top byte of the
    // little-endian word.
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = row + 4 * x;
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
      const std::uint32_t a = v >> 24;
      allAlpha &= a;
      v = (a << 24) | (scaleLanes((v >> 8) & 0xFFu, a) << 8) | scaleLanes(v & 0x00FF00FFu, a);
      if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
      std::memcpy(p, &v, 4);
    }
  }
  return allAlpha == 0xFFu;
}

std::shared_ptr<const PictureTiles> PictureTiles::find(const std::uint8_t* rgba, int w, int h, int pitch) {
  constexpr int T = kTile;
  // Below a few tiles the extra triangles cost more than the pixels they save.
  if (!rgba || w < 2 * T || h < 2 * T) return nullptr;
  auto t = std::make_shared<PictureTiles>();
  t->cols = (w + T - 1) / T;
  t->rows = (h + T - 1) / T;
  t->kinds.assign(static_cast<std::size_t>(t->cols) * t->rows, Mixed);
  // Per texel row, the lowest and highest alpha of each tile's span, its neighbours' edge texels
  // included; then per tile over its rows, likewise one more each side.
  std::vector<std::uint8_t> lo(static_cast<std::size_t>(t->cols) * h), hi(lo.size());
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int c = 0; c < t->cols; ++c) {
      const int x0 = std::max(0, c * T - 1), x1 = std::min(w, (c + 1) * T + 1);
      std::uint8_t mn = 255, mx = 0;
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t a = row[4 * x + 3];
        mn = std::min(mn, a);
        mx = std::max(mx, a);
      }
      lo[static_cast<std::size_t>(y) * t->cols + c] = mn;
      hi[static_cast<std::size_t>(y) * t->cols + c] = mx;
    }
  }
  bool any = false;
  for (int r = 0; r < t->rows; ++r) {
    const int y0 = std::max(0, r * T - 1), y1 = std::min(h, (r + 1) * T + 1);
    for (int c = 0; c < t->cols; ++c) {
      std::uint8_t mn = 255, mx = 0;
      for (int y = y0; y < y1; ++y) {
        mn = std::min(mn, lo[static_cast<std::size_t>(y) * t->cols + c]);
        mx = std::max(mx, hi[static_cast<std::size_t>(y) * t->cols + c]);
      }
      const Kind k = mx == 0 ? Clear : mn == 255 ? Opaque : Mixed;
      t->kinds[static_cast<std::size_t>(r) * t->cols + c] = k;
      any = any || k != Mixed;
    }
  }
  if (!any) return nullptr;
  return t;
}

Viewport fitContent(const DisplayConfig& dc, int outW, int outH) {
  Viewport v;
  if (dc.contentWidth <= 0 || dc.contentHeight <= 0 || outW <= 0 || outH <= 0) return v;
  v.scale = std::min(outW / dc.contentWidth, outH / dc.contentHeight);
  v.offsetX = (outW - dc.contentWidth * v.scale) / 2;
  v.offsetY = (outH - dc.contentHeight * v.scale) / 2;
  return v;
}

Renderer* currentRenderer() { return g_current; }

void setCurrentRenderer(Renderer* r) {
  g_current = r;
  if (!r) {
    setCapturer(nullptr);
    return;
  }
  auto c = std::make_shared<Capturer>();
  c->pixels = [r](DisplayObject* obj) { return r->captureBuffer(obj); };
  c->image = [r](DisplayObject* obj) { return r->captureImage(obj); };
  c->textureImage = [r](DisplayObject* obj) { return r->captureTextureImage(obj); };
  c->png = writePngFile;
  setCapturer(std::move(c));
}

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& opts) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    print("Error: no video:", SDL_GetError());
    return nullptr;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= opts.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (opts.resizable) flags |= SDL_WINDOW_RESIZABLE;
  std::unique_ptr<Renderer> r(new Renderer());
  r->window_ = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, opts.width), std::max(1, opts.height), flags);
  if (!r->window_) {
    print("Error: cannot open a window:", SDL_GetError());
    return nullptr;
  }
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!r->renderer_) {
    print("Error: cannot make a renderer:", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r->renderer_, &info) == 0 && std::string(info.name) != "opengl")
    print("Warning: renderer is", info.name, "not opengl");
  installTextMeasurer();
  if (!g_current) g_current = r.get();
  return r;
}

Renderer::~Renderer() {
  if (g_current == this) setCurrentRenderer(nullptr);
  for (auto& [k, t] : textures_)
    if (t.tex && t.page < 0) SDL_DestroyTexture(t.tex);
  for (auto& p : pages_)
    if (p.tex) SDL_DestroyTexture(p.tex);
  for (auto& t : targets_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [o, b] : bindings_)
    if (b.composed) SDL_DestroyTexture(b.composed);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void Renderer::outputSize(int& w, int& h) const {
  w = h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
}

Viewport Renderer::viewport() const {
  int w, h;
  outputSize(w, h);
  if (!hasEngine()) return {};
  return fitContent(engine().display(), w, h);
}

// ---- batching ----

void Renderer::use(SDL_Texture* tex, SDL_BlendMode mode, bool nearest) {
  nearest = nearest && tex;
  if (tex != batchTex_ || mode != batchMode_ || nearest != batchNearest_ || !features_.joinDraws) flush();
  batchTex_ = tex;
  batchMode_ = mode;
  batchNearest_ = nearest;
}

void Renderer::flush() {
  if (!verts_.empty() && !lookingAhead_) {
    if (batchTex_) {
      SDL_SetTextureBlendMode(batchTex_, batchMode_);
      // A texture's filter is not part of a queued draw: the draws queued before change it first.
      if (batchNearest_ != (nearest_.count(batchTex_) > 0)) {
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(batchTex_, batchNearest_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (batchNearest_)
          nearest_.insert(batchTex_);
        else
          nearest_.erase(batchTex_);
      }
    } else
      SDL_SetRenderDrawBlendMode(renderer_, batchMode_);
    if (SDL_RenderGeometry(renderer_, batchTex_, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                           static_cast<int>(indices_.size())) != 0)
      print("Error: draw failed:", SDL_GetError());
    ++drawCalls_;
  }
  verts_.clear();
  indices_.clear();
}

int Renderer::vertex(const Affine& m, double x, double y, SDL_Color c, float u, float v) {
  Point p = m.apply(x, y);
  verts_.push_back(SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}});
  return static_cast<int>(verts_.size()) - 1;
}

void Renderer::tri(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }

void Renderer::quad(const Affine& m, const double (&xs)[4], const double (&ys)[4], SDL_Color c, SDL_Texture* tex,
                    float u0, float v0, float u1, float v1, SDL_BlendMode mode, bool nearest) {
  use(tex, mode, nearest);
  // Corners in order top-left, top-right, bottom-right, bottom-left.
  int a = vertex(m, xs[0], ys[0], c, u0, v0);
  int b = vertex(m, xs[1], ys[1], c, u1, v0);
  int d = vertex(m, xs[2], ys[2], c, u1, v1);
  int e = vertex(m, xs[3], ys[3], c, u0, v1);
  tri(a, b, d);
  tri(a, d, e);
}

void Renderer::strip(const Affine& m, const std::vector<Point>& outer, const std::vector<Point>& inner, SDL_Color c,
                     SDL_BlendMode mode) {
  std::size_t n = std::min(outer.size(), inner.size());
  if (n < 2) return;
  use(nullptr, mode);
  int base = static_cast<int>(verts_.size());
  for (std::size_t i = 0; i < n; ++i) {
    vertex(m, outer[i].x, outer[i].y, c);
    vertex(m, inner[i].x, inner[i].y, c);
  }
  for (std::size_t i = 0; i < n; ++i) {
    int o0 = base + 2 * static_cast<int>(i), i0 = o0 + 1;
    int o1 = base + 2 * static_cast<int>((i + 1) % n), i1 = o1 + 1;
    tri(o0, o1, i1);
    tri(o0, i1, i0);
  }
}

void Renderer::fan(const Affine& m, const std::vector<Point>& pts, SDL_Color c, SDL_BlendMode mode) {
  if (pts.size() < 3) return;
  use(nullptr, mode);
  int base = static_cast<int>(verts_.size());
  for (auto& p : pts) vertex(m, p.x, p.y, c);
  for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) tri(base, base + i, base + i + 1);
}

void Renderer::polyline(const Affine& m, const std::vector<Point>& pts, double width, bool closed, SDL_Color c,
                        SDL_BlendMode mode) {
  if (pts.size() < 2 || width <= 0) return;
  use(nullptr, mode);
  double hw = width / 2;
  std::size_t n = pts.size(), segs = closed ? n : n - 1;
  std::vector<Point> normals(segs);
  for (std::size_t i = 0; i < segs; ++i) {
    const Point &p = pts[i], &q = pts[(i + 1) % n];
    double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    normals[i] = len > 0 ? Point{-dy / len * hw, dx / len * hw} : Point{0, 0};
    if (len <= 0) continue;
    int a = vertex(m, p.x + normals[i].x, p.y + normals[i].y, c);
    int b = vertex(m, q.x + normals[i].x, q.y + normals[i].y, c);
    int d = vertex(m, q.x - normals[i].x, q.y - normals[i].y, c);
    int e = vertex(m, p.x - normals[i].x, p.y - normals[i].y, c);
    tri(a, b, d);
    tri(a, d, e);
  }
  // Bevel joins fill the wedge between consecutive segments on both sides.
  for (std::size_t i = 0; i + 1 < segs || (closed && i < segs); ++i) {
    const Point& q = pts[(i + 1) % n];
    const Point &n1 = normals[i], &n2 = normals[(i + 1) % segs];
    int o = vertex(m, q.x, q.y, c);
    int a = vertex(m, q.x + n1.x, q.y + n1.y, c), b = vertex(m, q.x + n2.x, q.y + n2.y, c);
    int d = vertex(m, q.x - n1.x, q.y - n1.y, c), e = vertex(m, q.x - n2.x, q.y - n2.y, c);
    tri(o, a, b);
    tri(o, d, e);
  }
}

// ---- textures ----

Renderer::Binding& Renderer::binding(DisplayObject* o) {
  auto it = bindings_.find(o);
  if (it != bindings_.end() && !it->second.obj.expired()) return it->second;
  if (it != bindings_.end()) {
    // Same address, new object: let go of what the old one held.
    release(it->second);
    bindings_.erase(it);
  }
  Binding& b = bindings_[o];
  b.obj = o->weak_from_this();
  return b;
}

void Renderer::release(Binding& b) {
  for (Slot* s : {&b.main, &b.mask})
    if (s->tex) --s->tex->uses;
  for (Slot& s : b.more)
    if (s.tex) --s.tex->uses;
  b.more.clear();
  if (b.composed) {
    SDL_DestroyTexture(b.composed);
    composedPixels_ -= static_cast<std::size_t>(b.composedW) * b.composedH;
    b.composed = nullptr;
  }
}

void Renderer::bindTex(Slot& slot, Tex* t, const std::string& key) {
  if (slot.tex == t && slot.key == key) return;
  if (slot.tex) --slot.tex->uses;
  slot.tex = t;
  slot.key = key;
  if (t) ++t->uses;
}

Renderer::Tex* Renderer::adopt(SDL_Surface* s) {
  static Tex scratch;
  scratch = Tex{};
  if (!s) return &scratch;
  scratch.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
  if (scratch.tex) {
    SDL_UpdateTexture(scratch.tex, nullptr, s->pixels, s->pitch);
    SDL_SetTextureScaleMode(scratch.tex, SDL_ScaleModeLinear);
    scratch.w = s->w;
    scratch.h = s->h;
  } else {
    print("Error: cannot make a texture:", SDL_GetError());
  }
  return &scratch;
}

bool Renderer::placeInAtlas(SDL_Surface* s, Tex& t) {
  const int w = s->w, h = s->h, nw = w + 2, nh = h + 2;
  auto fits = [&](AtlasPage& p, int& px, int& py) {
    if (!p.tex) return false;
    if (p.x + nw <= kAtlasSize && p.shelfY + std::max(p.shelfH, nh) <= kAtlasSize) {
      px = p.x, py = p.shelfY;
      p.x += nw;
      p.shelfH = std::max(p.shelfH, nh);
      return true;
    }
    const int next = p.shelfY + p.shelfH;
    if (nw > kAtlasSize || next + nh > kAtlasSize) return false;
    p.shelfY = next, p.shelfH = nh, p.x = nw;
    px = 0, py = next;
    return true;
  };
  int px = 0, py = 0, index = -1;
  for (std::size_t i = 0; i < pages_.size() && index < 0; ++i)
    if (fits(pages_[i], px, py)) index = static_cast<int>(i);
  if (index < 0) {
    std::size_t i = 0;
    while (i < pages_.size() && pages_[i].tex) ++i;
    if (i == pages_.size()) pages_.emplace_back();
    AtlasPage& p = pages_[i];
    p = AtlasPage{};
    p.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlasSize, kAtlasSize);
    if (!p.tex) return false;
    SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
    if (!fits(p, px, py)) return false;
    index = static_cast<int>(i);
  }
  // The picture with its edges repeated once all round.
  std::vector<std::uint32_t> buf(static_cast<std::size_t>(nw) * nh);
  SDL_LockSurface(s);
  for (int y = 0; y < nh; ++y) {
    const int sy = std::clamp(y - 1, 0, h - 1);
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::ptrdiff_t>(sy) * s->pitch);
    std::uint32_t* out = &buf[static_cast<std::size_t>(y) * nw];
    out[0] = row[0];
    std::memcpy(out + 1, row, static_cast<std::size_t>(w) * 4);
    out[nw - 1] = row[w - 1];
  }
  SDL_UnlockSurface(s);
  AtlasPage& p = pages_[index];
  const SDL_Rect r{px, py, nw, nh};
  SDL_UpdateTexture(p.tex, &r, buf.data(), nw * 4);
  ++p.live;
  t.tex = p.tex;
  t.w = w, t.h = h;
  t.page = index;
  t.u0 = float(px + 1) / kAtlasSize, t.v0 = float(py + 1) / kAtlasSize;
  t.u1 = float(px + 1 + w) / kAtlasSize, t.v1 = float(py + 1 + h) / kAtlasSize;
  return true;
}

Renderer::Tex* Renderer::upload(const std::string& path, DecodedPicture& d, bool asMask) {
  if (!d.surface) print("Error: cannot read image", path, d.error);
  if (d.surface && !asMask && features_.atlas && d.surface->w <= kAtlasMax && d.surface->h <= kAtlasMax) {
    static Tex placed;
    placed = Tex{};
    if (placeInAtlas(d.surface, placed)) {
      placed.opaque = d.opaque;
      SDL_FreeSurface(d.surface);
      d.surface = nullptr;
      return &placed;
    }
  }
  Tex* t = adopt(d.surface);
  t->opaque = t->tex && d.opaque;
  t->tiles = t->tex ? d.tiles : nullptr;
  if (d.surface) SDL_FreeSurface(d.surface);
  d.surface = nullptr;
  return t;
}

Renderer::Tex* Renderer::loadFile(const std::string& path, bool asMask) {
  DecodedPicture d = decodePicture(path, asMask);
  return upload(path, d, asMask);
}

void Renderer::loadPictures(const std::vector<std::pair<std::string, bool>>& files) {
  const std::size_t n = files.size();
  if (n == 0) return;
  // Decoding is most of a cold frame's own time: worker threads decode while this thread, the
  // only one making GL calls, uploads each picture as soon as it is ready, in drawing order
  // (failures are reported in that order too, as if loaded one by one).
  std::vector<DecodedPicture> decoded(n);
  std::vector<char> ready(n, 0);
  std::mutex mu;
  std::condition_variable readyCv;
  std::atomic<std::size_t> next{0};
  auto decodeOne = [&](std::size_t i) {
    DecodedPicture d = decodePicture(files[i].first, files[i].second);
    {
      std::lock_guard<std::mutex> lock(mu);
      decoded[i] = std::move(d);
      ready[i] = 1;
    }
    readyCv.notify_all();
  };
  const std::size_t helpers = n < 2 ? 0 : std::min<std::size_t>(n, std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t t = 0; t < helpers; ++t)
    threads.emplace_back([&] {
      for (std::size_t i; (i = next.fetch_add(1)) < n;) decodeOne(i);
      SDL_TLSCleanup();  // the error text SDL keeps per thread would outlive this one
    });
  for (std::size_t i = 0; i < n; ++i) {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mu);
        if (ready[i]) break;
      }
      // Nothing to upload yet: decode one still waiting, or wait for the one needed next.
      if (const std::size_t j = next.fetch_add(1); j < n) {
        decodeOne(j);
        continue;
      }
      std::unique_lock<std::mutex> lock(mu);
      readyCv.wait(lock, [&] { return ready[i] != 0; });
      break;
    }
    DecodedPicture d;
    {
      std::lock_guard<std::mutex> lock(mu);
      d = std::move(decoded[i]);
    }
    const std::string key = (files[i].second ? "mask\n" : "") + files[i].first;
    if (!textures_.count(key)) textures_.emplace(key, *upload(files[i].first, d, files[i].second));
    else if (d.surface) SDL_FreeSurface(d.surface);
  }
  for (auto& t : threads) t.join();
}

Renderer::Tex* Renderer::fileTexture(Slot& slot, const std::string& path, bool asMask) {
  if (slot.tex && slot.key.size() == path.size() + (asMask ? 5 : 0) &&
      slot.key.compare(asMask ? 5 : 0, std::string::npos, path) == 0)
    return slot.tex;
  std::string key = (asMask ? "mask\n" : "") + path;
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    if (lookingAhead_) {
      // Noted for loading together before the frame is drawn.
      if (wantedKeys_.insert(key).second) wanted_.emplace_back(path, asMask);
      return nullptr;
    }
    it = textures_.emplace(key, *loadFile(path, asMask)).first;
  }
  bindTex(slot, &it->second, key);
  return slot.tex;
}

Renderer::Tex* Renderer::pixelTexture(Slot& slot, Image* img) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "pixels\n%p\n%llu", static_cast<void*>(img->pixels.get()),
                static_cast<unsigned long long>(img->pixelsVersion));
  std::string key = buf;
  if (slot.tex && slot.key == key) return slot.tex;
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    SDL_Surface* s = nullptr;
    std::size_t need = static_cast<std::size_t>(std::max(0, img->pixelsWidth)) * std::max(0, img->pixelsHeight) * 4;
    if (need > 0 && img->pixels->size() >= need) {
      SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormatFrom(img->pixels->data(), img->pixelsWidth, img->pixelsHeight,
                                                            32, img->pixelsWidth * 4, SDL_PIXELFORMAT_ABGR8888);
      if (raw) {
        s = toPremultiplied(raw, false);
        SDL_FreeSurface(raw);
      }
    }
    it = textures_.emplace(key, *adopt(s)).first;
    if (s) SDL_FreeSurface(s);
  }
  bindTex(slot, &it->second, key);
  return slot.tex;
}

Renderer::Tex* Renderer::textTexture(Slot& slot, Text* t, double scale) {
  if (slot.tex && slot.version == t->version() && slot.scale == scale) return slot.tex;
  char head[128];
  std::snprintf(head, sizeof head, "text\n%g\n%g\n%d\n%g\n", t->fontSize(), t->wrapWidth(),
                static_cast<int>(t->align()), scale);
  std::string key = head + t->font() + '\n' + t->text();
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    SDL_Surface* s = renderTextSurface(t->text(), t->font(), t->fontSize(), t->wrapWidth(), t->align(), scale);
    it = textures_.emplace(key, *adopt(s)).first;
    if (s) SDL_FreeSurface(s);
  }
  bindTex(slot, &it->second, key);
  slot.version = t->version();
  slot.scale = scale;
  return slot.tex;
}

void Renderer::sweep() {
  for (auto it = bindings_.begin(); it != bindings_.end();) {
    auto obj = it->second.obj.lock();
    if (!obj || obj->isDestroyed()) {
      release(it->second);
      it = bindings_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.uses <= 0) {
      if (it->second.page >= 0) {
        AtlasPage& p = pages_[static_cast<std::size_t>(it->second.page)];
        if (--p.live <= 0) {
          nearest_.erase(p.tex);
          SDL_DestroyTexture(p.tex);
          p = AtlasPage{};
        }
      } else if (it->second.tex) {
        nearest_.erase(it->second.tex);
        SDL_DestroyTexture(it->second.tex);
      }
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- targets ----

Renderer::Target& Renderer::target(std::size_t index, int w, int h) {
  if (targets_.size() <= index) targets_.resize(index + 1);
  Target& t = targets_[index];
  // Grow-only: a mask draws into the top-left corner, so pictures of many sizes share one.
  if (!t.tex || t.w < w || t.h < h) {
    if (t.tex) SDL_DestroyTexture(t.tex);
    w = std::max(w, t.w);
    h = std::max(h, t.h);
    t.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    t.w = w;
    t.h = h;
    if (t.tex) SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeNearest);
  }
  return t;
}

void Renderer::setTarget(SDL_Texture* t) {
  flush();
  if (!lookingAhead_ && t != currentTarget_) {
    SDL_SetRenderTarget(renderer_, t);
    ++targetSwitches_;
  }
  currentTarget_ = t;
  targetSize(targetW_, targetH_);
  // Every target shares the screen's pixel space here, so a clip in force carries over.
  applyClip();
}

void Renderer::targetSize(int& w, int& h) const {
  if (currentTarget_)
    SDL_QueryTexture(currentTarget_, nullptr, nullptr, &w, &h);
  else
    outputSize(w, h);
}

CapturedPixels Renderer::readTarget(int w, int h) {
  flush();
  CapturedPixels px;
  if (w <= 0 || h <= 0) return px;
  px.width = w;
  px.height = h;
  px.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, px.rgba.data(), w * 4) != 0) {
    print("Error: cannot read pixels:", SDL_GetError());
    return {};
  }
  for (std::size_t i = 0; i < px.rgba.size(); i += 4) {
    unsigned a = px.rgba[i + 3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k) px.rgba[i + k] = static_cast<std::uint8_t>(std::min(255u, (px.rgba[i + k] * 255u + a / 2) / a));
  }
  return px;
}

// ---- drawing ----

void Renderer::render(Group* stage) {
  ++frames_;
  drawCalls_ = 0;
  targetSwitches_ = 0;
  clipping_ = false;
  setTarget(nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Viewport vp = viewport();
  if (stage) {
    const Affine m = vp.affine() * parentsTransform(stage);
    lookAhead(stage, m, false);
    planOcclusion(stage, m);
    drawObject(stage, m, 1);
    occluders_.clear();
    occludable_.clear();
  }
  flush();
  if (frames_ % 30 == 0) sweep();
}

void Renderer::lookAhead(DisplayObject* root, const Affine& m, bool always) {
  // Only objects made since the last frame can bring new pictures in one go; a changed picture
  // of an old object is loaded when drawn.
  const std::uint64_t made = DisplayObject::made();
  if (!always && made == objectsSeen_) return;
  if (!always) objectsSeen_ = made;
  lookingAhead_ = true;
  drawObject(root, m, 1);
  flush();
  lookingAhead_ = false;
  std::vector<std::pair<std::string, bool>> files;
  files.swap(wanted_);
  wantedKeys_.clear();
  loadPictures(files);
}

void Renderer::planOcclusion(DisplayObject* root, const Affine& m) {
  occluders_.clear();
  occludable_.clear();
  if (!features_.occlusion) return;
  int seq = 0;
  survey(root, m, 1, false, seq);
  if (occluders_.empty()) occludable_.clear();
}

void Renderer::survey(DisplayObject* o, const Affine& parentM, double parentAlpha, bool inClip, int& seq) {
  if (!o->isVisible) return;
  const double a = parentAlpha * o->alpha;
  if (a <= 0.5 / 255) return;
  // A masked object or an isolated group is drawn into targets of its own and laid blended:
  // neither side of it.
  if (o->mask && (o->kind() == ObjectKind::Group || o->kind() == ObjectKind::Image)) return;
  if (o->kind() == ObjectKind::Group && static_cast<Group*>(o)->isolated) return;
  const Affine m = parentM * o->localTransform();
  if (o->kind() == ObjectKind::Group) {
    auto* g = static_cast<Group*>(o);
    const Point off = g->childOffset();
    const Affine cm = m * translate(off.x, off.y);
    for (const auto& c : g->children()) survey(c.get(), cm, a, inClip || g->clip.has_value(), seq);
    return;
  }
  if (o->kind() != ObjectKind::Image) return;
  auto* img = static_cast<Image*>(o);
  // Upright pictures only: their pixels are rectangles.
  if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return;
  for (int i = 0; i < 4; ++i)
    if (img->cx[i] != 0 || img->cy[i] != 0) return;
  const Slot& slot = binding(img).main;
  const Tex* t = slot.tex && !img->pixels && slot.key == img->path ? slot.tex : nullptr;
  double w = img->width(), h = img->height();
  if (w == 0 && h == 0 && t) w = t->w, h = t->h;
  const double x0 = -img->anchorX * w, y0 = -img->anchorY * h;
  const int mine = seq++;
  // Only pictures of some size gain from being cut.
  if (w * m.a * h * m.d >= 64.0 * 64.0) occludable_[img] = mine;
  if (!t || inClip || img->blendMode != BlendMode::Normal || premul(img->fill, a).a != 255) return;
  if (!t->opaque && !t->tiles) return;
  const int tw = targetW_, th = targetH_;
  auto cover = [&](double xa, double ya, double xb, double yb) {
    if (occluders_.size() >= 64) return;
    // The pixels the quad covers wholly.
    const int px0 = std::max(0, static_cast<int>(std::ceil(m.a * xa + m.tx)));
    const int px1 = std::min(tw, static_cast<int>(std::floor(m.a * xb + m.tx)));
    const int py0 = std::max(0, static_cast<int>(std::ceil(m.d * ya + m.ty)));
    const int py1 = std::min(th, static_cast<int>(std::floor(m.d * yb + m.ty)));
    if (px1 - px0 >= 16 && py1 - py0 >= 16) occluders_.push_back({mine, px0, py0, px1, py1});
  };
  if (t->opaque) {
    cover(x0, y0, x0 + w, y0 + h);
    return;
  }
  // Runs of opaque tiles, rows with the same run joined.
  const PictureTiles& tl = *t->tiles;
  constexpr int T = PictureTiles::kTile;
  auto kind = [&](int r, int c) { return tl.kinds[static_cast<std::size_t>(r) * tl.cols + c]; };
  std::vector<char> used(tl.kinds.size(), 0);
  for (int r = 0; r < tl.rows; ++r)
    for (int c0 = 0; c0 < tl.cols; ++c0) {
      if (kind(r, c0) != PictureTiles::Opaque || used[static_cast<std::size_t>(r) * tl.cols + c0]) continue;
      int c1 = c0;
      while (c1 < tl.cols && kind(r, c1) == PictureTiles::Opaque) ++c1;
      int r1 = r + 1;
      auto sameRun = [&](int rr) {
        for (int c = c0; c < c1; ++c)
          if (kind(rr, c) != PictureTiles::Opaque) return false;
        return (c0 == 0 || kind(rr, c0 - 1) != PictureTiles::Opaque) && (c1 == tl.cols || kind(rr, c1) != PictureTiles::Opaque);
      };
      while (r1 < tl.rows && sameRun(r1)) ++r1;
      for (int rr = r; rr < r1; ++rr)
        for (int c = c0; c < c1; ++c) used[static_cast<std::size_t>(rr) * tl.cols + c] = 1;
      const double sx = w / t->w, sy = h / t->h;
      cover(x0 + sx * std::min(t->w, c0 * T), y0 + sy * std::min(t->h, r * T), x0 + sx * std::min(t->w, c1 * T),
            y0 + sy * std::min(t->h, r1 * T));
      c0 = c1 - 1;
    }
}

void Renderer::cutQuad(const Affine& m, int seq, double xa, double ya, double xb, double yb, float ua, float va,
                       float ub, float vb, SDL_Color c, SDL_Texture* tex, SDL_BlendMode mode, bool nearest) {
  struct Piece {
    double xa, ya, xb, yb;
  };
  std::vector<Piece> pieces{{xa, ya, xb, yb}};
  if (seq >= 0 && m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
    for (const Occluder& oc : occluders_) {
      if (oc.seq <= seq) continue;
      // The occluder in the picture's own space; its edges fall on whole pixels.
      const double ox0 = (oc.x0 - m.tx) / m.a, ox1 = (oc.x1 - m.tx) / m.a;
      const double oy0 = (oc.y0 - m.ty) / m.d, oy1 = (oc.y1 - m.ty) / m.d;
      std::vector<Piece> next;
      for (const Piece& p : pieces) {
        if (ox1 <= p.xa || ox0 >= p.xb || oy1 <= p.ya || oy0 >= p.yb) {
          next.push_back(p);
          continue;
        }
        if (oy0 > p.ya) next.push_back({p.xa, p.ya, p.xb, oy0});
        if (oy1 < p.yb) next.push_back({p.xa, oy1, p.xb, p.yb});
        const double my0 = std::max(p.ya, oy0), my1 = std::min(p.yb, oy1);
        if (ox0 > p.xa) next.push_back({p.xa, my0, ox0, my1});
        if (ox1 < p.xb) next.push_back({ox1, my0, p.xb, my1});
      }
      pieces.swap(next);
      if (pieces.empty() || pieces.size() > 32) break;
    }
  }
  for (const Piece& p : pieces) {
    // Texture corners follow the cut; an uncut side keeps its own numbers exactly.
    auto at = [](double x, double a, double b, float ua, float ub) {
      return x == a ? ua : x == b ? ub : static_cast<float>(ua + (x - a) / (b - a) * (ub - ua));
    };
    const double xs[4] = {p.xa, p.xb, p.xb, p.xa}, ys[4] = {p.ya, p.ya, p.yb, p.yb};
    quad(m, xs, ys, c, tex, at(p.xa, xa, xb, ua, ub), at(p.ya, ya, yb, va, vb), at(p.xb, xa, xb, ua, ub),
         at(p.yb, ya, yb, va, vb), mode, nearest);
  }
}

bool Renderer::texelForPixel(const Affine& m, double xa, double ya, double xb, double yb, float ua, float va,
                             float ub, float vb, int tw, int th) const {
  if (!features_.exactNearest || m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0 || tw <= 0 || th <= 0) return false;
  auto whole = [](double v, double tolerance) { return std::abs(v - std::round(v)) <= tolerance; };
  // Filtering weighs a texel's neighbours by how far the pixel's centre lies from the texel's:
  // well under a 1/256 step, nothing of them reaches the colour.
  constexpr double kEdge = 1.0 / 1024;
  const double tx0 = double(ua) * tw, tx1 = double(ub) * tw, ty0 = double(va) * th, ty1 = double(vb) * th;
  const double px0 = m.a * xa + m.tx, px1 = m.a * xb + m.tx, py0 = m.d * ya + m.ty, py1 = m.d * yb + m.ty;
  return tx1 > tx0 && ty1 > ty0 && whole(tx0, 1e-3) && whole(ty0, 1e-3) && std::abs((px1 - px0) - (tx1 - tx0)) <= kEdge &&
         std::abs((py1 - py0) - (ty1 - ty0)) <= kEdge && whole(px0, kEdge) && whole(py0, kEdge);
}

void Renderer::present() {
  flush();
  SDL_RenderPresent(renderer_);
}

SDL_Texture* Renderer::renderToTexture(DisplayObject* root, const Viewport& vp, int w, int h, CapturedPixels* read) {
  if (w <= 0 || h <= 0 || !root) return nullptr;
  flush();
  SDL_Texture* prev = currentTarget_;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) {
    print("Error: cannot make an offscreen buffer:", SDL_GetError());
    return nullptr;
  }
  const bool prevClipping = clipping_;
  clipping_ = false;
  setTarget(t);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  const Affine m = vp.affine() * parentsTransform(root);
  lookAhead(root, m, true);  // a capture is one frame: its pictures load together
  planOcclusion(root, m);
  drawObject(root, m, 1);
  occluders_.clear();
  occludable_.clear();
  if (read) *read = readTarget(w, h);
  else flush();
  clipping_ = prevClipping;
  setTarget(prev);
  return t;
}

CapturedPixels Renderer::renderToBuffer(DisplayObject* root, const Viewport& vp, int w, int h) {
  CapturedPixels px;
  if (SDL_Texture* t = renderToTexture(root, vp, w, h, &px)) SDL_DestroyTexture(t);
  return px;
}

CapturedPixels Renderer::readScreen() {
  flush();
  SDL_Texture* prev = currentTarget_;
  setTarget(nullptr);
  int w, h;
  outputSize(w, h);
  CapturedPixels px = readTarget(w, h);
  for (std::size_t i = 3; i < px.rgba.size(); i += 4) px.rgba[i] = 255;  // the screen is opaque
  setTarget(prev);
  return px;
}

bool Renderer::saveScreen(const std::string& path) { return writePngFile(readScreen(), path); }

bool Renderer::capturePlacement(DisplayObject* obj, Bounds& b, Viewport& vp, int& w, int& h) const {
  if (!obj) return false;
  b = obj->contentBounds();
  if (b.empty || b.width() <= 0 || b.height() <= 0) return false;
  const double s = viewport().scale;
  w = static_cast<int>(std::ceil(b.width() * s - 1e-6)), h = static_cast<int>(std::ceil(b.height() * s - 1e-6));
  vp = Viewport{s, -b.xMin * s, -b.yMin * s};
  return w > 0 && h > 0;
}

CapturedPixels Renderer::captureBuffer(DisplayObject* obj) {
  Bounds b;
  Viewport vp;
  int w = 0, h = 0;
  if (!capturePlacement(obj, b, vp, w, h)) return {};
  return renderToBuffer(obj, vp, w, h);
}

std::shared_ptr<Image> Renderer::captureTextureImage(DisplayObject* obj) {
  Bounds b;
  Viewport vp;
  int w = 0, h = 0;
  if (!capturePlacement(obj, b, vp, w, h)) return nullptr;
  SDL_Texture* t = renderToTexture(obj, vp, w, h, nullptr);
  if (!t) return nullptr;
  // The target already holds premultiplied pixels, as every picture texture does; it is drawn
  // filtered like one, and cached under a name no file has, released when its image goes.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  char key[48];
  std::snprintf(key, sizeof key, "capture\n%llu", static_cast<unsigned long long>(++captures_));
  Tex tex;
  tex.tex = t;
  tex.w = w;
  tex.h = h;
  Tex& held = textures_.emplace(key, tex).first->second;
  auto img = std::make_shared<Image>();
  img->name = "capture";
  img->file = img->path = key;
  img->naturalWidth = w;
  img->naturalHeight = h;
  img->setSize(b.width(), b.height());
  img->x = (b.xMin + b.xMax) / 2;
  img->y = (b.yMin + b.yMax) / 2;
  // Bound at once, so a sweep before its first frame keeps the texture.
  bindTex(binding(img.get()).main, &held, key);
  return img;
}

std::shared_ptr<Image> Renderer::captureImage(DisplayObject* obj) {
  CapturedPixels px = captureBuffer(obj);
  if (px.empty()) return nullptr;
  Bounds b = obj->contentBounds();
  auto img = std::make_shared<Image>();
  img->name = "capture";
  img->pixels = std::make_shared<std::vector<std::uint8_t>>(std::move(px.rgba));
  img->pixelsWidth = img->naturalWidth = px.width;
  img->pixelsHeight = img->naturalHeight = px.height;
  img->pixelsVersion = 1;
  img->setSize(b.width(), b.height());
  img->x = (b.xMin + b.xMax) / 2;
  img->y = (b.yMin + b.yMax) / 2;
  return img;
}

void Renderer::drawObject(DisplayObject* o, const Affine& parentM, double parentAlpha, bool skipMask) {
  if (!o->isVisible) return;
  double a = parentAlpha * o->alpha;
  if (a <= 0.5 / 255) return;
  if (o->mask && !skipMask && (o->kind() == ObjectKind::Group || o->kind() == ObjectKind::Image)) {
    drawMasked(o, parentM, parentAlpha);
    return;
  }
  if (o->kind() == ObjectKind::Group && static_cast<Group*>(o)->isolated && !lookingAhead_) {
    drawIsolated(static_cast<Group*>(o), parentM, parentAlpha);
    return;
  }
  const Affine m = parentM * o->localTransform();
  // What lies wholly outside the target (or the clip in force) is not drawn at all.
  if (culled(*o, m)) return;
  drawContent(o, m, a, o->blendMode);
}

void Renderer::drawContent(DisplayObject* o, const Affine& m, double alpha, BlendMode blend) {
  switch (o->kind()) {
    case ObjectKind::Group: drawChildren(static_cast<Group*>(o), m, alpha); break;
    case ObjectKind::Image: drawImage(static_cast<Image*>(o), m, alpha, blend); break;
    case ObjectKind::Sprite: drawSprite(static_cast<Sprite*>(o), m, alpha, blend); break;
    case ObjectKind::Emitter: drawEmitter(static_cast<ParticleEmitter*>(o), m, alpha, blend); break;
    case ObjectKind::Text: drawText(static_cast<Text*>(o), m, alpha, blend); break;
    case ObjectKind::Mesh: drawMesh(static_cast<Mesh*>(o), m, alpha, blend); break;
    default: drawShape(o, m, alpha, blend); break;
  }
}

void Renderer::drawChildren(Group* g, const Affine& m, double alpha) {
  const bool hadClip = clipping_;
  const SDL_Rect outer = clip_;
  if (g->clip) {
    // The clip rectangle's corners on the target; their bounding box, within any outer clip.
    const Bounds& c = *g->clip;
    Bounds px;
    for (Point p : {m.apply(c.xMin, c.yMin), m.apply(c.xMax, c.yMin), m.apply(c.xMax, c.yMax), m.apply(c.xMin, c.yMax)})
      px.add(p.x, p.y);
    int x0 = static_cast<int>(std::floor(px.xMin + 1e-6)), y0 = static_cast<int>(std::floor(px.yMin + 1e-6));
    int x1 = static_cast<int>(std::ceil(px.xMax - 1e-6)), y1 = static_cast<int>(std::ceil(px.yMax - 1e-6));
    if (hadClip) {
      x0 = std::max(x0, outer.x), y0 = std::max(y0, outer.y);
      x1 = std::min(x1, outer.x + outer.w), y1 = std::min(y1, outer.y + outer.h);
    }
    if (x1 <= x0 || y1 <= y0 || c.empty) return;  // nothing of it shows
    flush();
    clipping_ = true;
    clip_ = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    applyClip();
  }
  Point off = g->childOffset();
  Affine cm = m * translate(off.x, off.y);
  // Copy: app code never runs while drawing, but keep the loop safe against a changing list.
  for (std::size_t i = 0; i < g->numChildren(); ++i) {
    DisplayObject* child = g->children()[i].get();
    drawObject(child, cm, alpha);
  }
  if (g->clip) {
    flush();
    clipping_ = hadClip;
    clip_ = outer;
    applyClip();
  }
}

bool Renderer::culled(DisplayObject& o, const Affine& m) const {
  // Looking ahead loads what may soon scroll or move in, except past a clip (a strip's far items).
  if (!features_.cull || (lookingAhead_ && !clipping_)) return false;
  switch (o.kind()) {
    case ObjectKind::Group:    // its children are culled one by one
    case ObjectKind::Emitter:  // particles fly beyond any bounds
      return false;
    case ObjectKind::Image: {
      // A distorted picture may reach anywhere, so it is drawn.
      const auto& img = static_cast<const Image&>(o);
      for (int i = 0; i < 4; ++i)
        if (img.cx[i] != 0 || img.cy[i] != 0) return false;
      break;
    }
    default: break;
  }
  Bounds b = o.localBounds();
  if (b.empty) return false;
  // Outlines reach past the shape by half their width; glyphs may lean out of their box.
  double grow = o.strokeWidth;
  if (o.kind() == ObjectKind::Text) grow += b.height() / 2;
  b.xMin -= grow, b.yMin -= grow, b.xMax += grow, b.yMax += grow;
  Bounds px;
  for (Point p : {m.apply(b.xMin, b.yMin), m.apply(b.xMax, b.yMin), m.apply(b.xMax, b.yMax), m.apply(b.xMin, b.yMax)})
    px.add(p.x, p.y);
  const SDL_Rect r = clipping_ ? clip_ : SDL_Rect{0, 0, targetW_, targetH_};
  constexpr double margin = 2;  // filtering reaches a pixel past the edge
  return px.xMax + margin < r.x || px.yMax + margin < r.y || px.xMin - margin > r.x + r.w ||
         px.yMin - margin > r.y + r.h;
}

void Renderer::applyClip() {
  if (!lookingAhead_) SDL_RenderSetClipRect(renderer_, clipping_ ? &clip_ : nullptr);
}

void Renderer::drawMasked(DisplayObject* o, const Affine& parentM, double parentAlpha) {
  const Mask& mk = *o->mask;
  Binding& bind = binding(o);
  Tex* mt = fileTexture(bind.mask, resolve(mk.file, mk.dir), true);
  if (!mt || !mt->tex || lookingAhead_) {
    drawObject(o, parentM, parentAlpha, true);
    return;
  }
  int w, h;
  targetSize(w, h);
  SDL_Texture* prev = currentTarget_;
  Affine m = parentM * o->localTransform();
  double a = parentAlpha * o->alpha;
  // Only the pixels the subject covers take part (the result is nothing elsewhere): a masked
  // button costs its own area, not the whole target's, in passes on targets of its own size.
  const Bounds lb = o->localBounds();
  if (lb.empty) return;
  Bounds pb;
  for (const Point& p : {m.apply(lb.xMin, lb.yMin), m.apply(lb.xMax, lb.yMin), m.apply(lb.xMin, lb.yMax),
                         m.apply(lb.xMax, lb.yMax)})
    pb.add(p.x, p.y);
  const int x0 = static_cast<int>(std::clamp(std::floor(pb.xMin) - 1, 0.0, double(w)));
  const int x1 = static_cast<int>(std::clamp(std::ceil(pb.xMax) + 1, 0.0, double(w)));
  const int y0 = static_cast<int>(std::clamp(std::floor(pb.yMin) - 1, 0.0, double(h)));
  const int y1 = static_cast<int>(std::clamp(std::ceil(pb.yMax) + 1, 0.0, double(h)));
  const int rw = x1 - x0, rh = y1 - y0;
  if (rw <= 0 || rh <= 0) return;
  // The region's corner is the targets' origin.
  const Affine local = Affine{1, 0, 0, 1, -double(x0), -double(y0)} * m;
  const double fx[4] = {double(x0), double(x1), double(x1), double(x0)};
  const double fy[4] = {double(y0), double(y0), double(y1), double(y1)};
  const SDL_Color clear{0, 0, 0, 0}, white{255, 255, 255, 255};

  // The composed picture depends on the subject's content, the mask, the strength and the
  // placement within the region (so a move by whole pixels keeps it); then it is only copied.
  std::uint64_t key = 0;
  bool keep = false;
  if (features_.maskCache) {
    std::uint64_t parts[] = {contentDigest(*o),
                             std::bit_cast<std::uint64_t>(a),
                             std::bit_cast<std::uint64_t>(local.a),
                             std::bit_cast<std::uint64_t>(local.b),
                             std::bit_cast<std::uint64_t>(local.c),
                             std::bit_cast<std::uint64_t>(local.d),
                             std::bit_cast<std::uint64_t>(local.tx),
                             std::bit_cast<std::uint64_t>(local.ty),
                             static_cast<std::uint64_t>(rw) << 32 | static_cast<std::uint32_t>(rh),
                             reinterpret_cast<std::uintptr_t>(mt),
                             std::bit_cast<std::uint64_t>(mk.x),
                             std::bit_cast<std::uint64_t>(mk.y),
                             std::bit_cast<std::uint64_t>(mk.xScale),
                             std::bit_cast<std::uint64_t>(mk.yScale)};
    key = 0xCBF29CE484222325ull;
    for (std::uint64_t v : parts) key = (key ^ v) * 0x100000001B3ull ^ (key >> 29);
    key |= 1;  // never the empty key
    if (bind.composed && bind.composedKey == key) {
      const float us = float(double(rw) / bind.composedW), vs = float(double(rh) / bind.composedH);
      quad(Affine{}, fx, fy, white, bind.composed, 0, 0, us, vs, sdlBlend(o->blendMode));
      return;
    }
    // A picture of its own, within a budget of a few screens' worth for all of them.
    int ow = 0, oh = 0;
    outputSize(ow, oh);
    const std::size_t budget = 4 * static_cast<std::size_t>(std::max(ow, 1024)) * std::max(oh, 768);
    if (!bind.composed || bind.composedW < rw || bind.composedH < rh) {
      const int cw = std::max(rw, bind.composedW), ch = std::max(rh, bind.composedH);
      const std::size_t had = static_cast<std::size_t>(bind.composedW) * bind.composedH;
      if (composedPixels_ - had + static_cast<std::size_t>(cw) * ch <= budget) {
        if (bind.composed) SDL_DestroyTexture(bind.composed);
        composedPixels_ -= had;
        bind.composed = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, cw, ch);
        bind.composedW = bind.composed ? cw : 0;
        bind.composedH = bind.composed ? ch : 0;
        composedPixels_ += static_cast<std::size_t>(bind.composedW) * bind.composedH;
        if (bind.composed) SDL_SetTextureScaleMode(bind.composed, SDL_ScaleModeNearest);
      }
    }
    keep = bind.composed && bind.composedW >= rw && bind.composedH >= rh;
  }
  flush();
  std::size_t depth = maskDepth_++;
  Target& subjectT = target(2 * depth, rw, rh);
  SDL_Texture* subject = subjectT.tex;
  const int sw = subjectT.w, sh = subjectT.h;
  SDL_Texture* masked = nullptr;
  int mw0 = sw, mh0 = sh;
  if (keep) {
    masked = bind.composed;
    mw0 = bind.composedW, mh0 = bind.composedH;
  } else {
    Target& maskedT = target(2 * depth + 1, sw, sh);
    if (maskedT.w == sw && maskedT.h == sh) masked = maskedT.tex;
  }
  if (!subject || !masked) {
    --maskDepth_;
    drawObject(o, parentM, parentAlpha, true);
    return;
  }
  const double rx[4] = {0, double(rw), double(rw), 0}, ry[4] = {0, 0, double(rh), double(rh)};
  const float us = float(double(rw) / sw), vs = float(double(rh) / sh);
  // The region's pixels are not the target's: a clip in force applies when the result is laid.
  const bool hadClip = clipping_;
  clipping_ = false;
  // 1. The subject alone, on a cleared region.
  setTarget(subject);
  quad(Affine{}, rx, ry, clear, nullptr, 0, 0, 0, 0, SDL_BLENDMODE_NONE);
  drawContent(o, local, a, BlendMode::Normal);
  // 2. The mask's coverage, placed in the object's own space.
  setTarget(masked);
  quad(Affine{}, rx, ry, clear, nullptr, 0, 0, 0, 0, SDL_BLENDMODE_NONE);
  double mw = mt->w * mk.xScale, mh = mt->h * mk.yScale;
  double xs[4] = {mk.x - mw / 2, mk.x + mw / 2, mk.x + mw / 2, mk.x - mw / 2};
  double ys[4] = {mk.y - mh / 2, mk.y - mh / 2, mk.y + mh / 2, mk.y + mh / 2};
  quad(local, xs, ys, white, mt->tex, 0, 0, 1, 1, copyBlend());
  // 3. The subject kept where the mask covers.
  quad(Affine{}, rx, ry, white, subject, 0, 0, us, vs, srcInBlend());
  // 4. The result onto the outer target with the object's blend mode.
  clipping_ = hadClip;
  setTarget(prev);
  const float ru = float(double(rw) / mw0), rv = float(double(rh) / mh0);
  quad(Affine{}, fx, fy, white, masked, 0, 0, ru, rv, sdlBlend(o->blendMode));
  flush();
  --maskDepth_;
  bind.composedKey = keep ? key : 0;
}

namespace {
// Whether anything in the group blends other than "over": only then does a picture of its own
// draw differently from its children laid one by one.
bool blendsInside(const Group& g) {
  for (const auto& c : g.children()) {
    if (!c->isVisible) continue;
    if (c->blendMode != BlendMode::Normal) return true;
    if (c->kind() == ObjectKind::Group && blendsInside(static_cast<const Group&>(*c))) return true;
  }
  return false;
}
}  // namespace

void Renderer::drawIsolated(Group* g, const Affine& parentM, double parentAlpha) {
  const Affine m = parentM * g->localTransform();
  const double a = parentAlpha * g->alpha;
  // At full strength and with every child laid over the others, its own picture would be the
  // same: the pass is saved (a drawing layer needs it only while an eraser's clear is there).
  if (a >= 1 && g->blendMode == BlendMode::Normal && !blendsInside(*g)) {
    if (!culled(*g, m)) drawContent(g, m, a, BlendMode::Normal);
    return;
  }
  int w, h;
  targetSize(w, h);
  // Only the pixels the children cover take part, in a target of the region's size.
  const Bounds lb = g->localBounds();
  if (lb.empty) return;
  Bounds pb;
  for (const Point& p : {m.apply(lb.xMin, lb.yMin), m.apply(lb.xMax, lb.yMin), m.apply(lb.xMin, lb.yMax),
                         m.apply(lb.xMax, lb.yMax)})
    pb.add(p.x, p.y);
  int x0 = static_cast<int>(std::clamp(std::floor(pb.xMin) - 1, 0.0, double(w)));
  int x1 = static_cast<int>(std::clamp(std::ceil(pb.xMax) + 1, 0.0, double(w)));
  int y0 = static_cast<int>(std::clamp(std::floor(pb.yMin) - 1, 0.0, double(h)));
  int y1 = static_cast<int>(std::clamp(std::ceil(pb.yMax) + 1, 0.0, double(h)));
  if (clipping_) {
    x0 = std::max(x0, clip_.x), y0 = std::max(y0, clip_.y);
    x1 = std::min(x1, clip_.x + clip_.w), y1 = std::min(y1, clip_.y + clip_.h);
  }
  const int rw = x1 - x0, rh = y1 - y0;
  if (rw <= 0 || rh <= 0) return;
  flush();
  const std::size_t depth = maskDepth_++;
  Target& t = target(2 * depth, rw, rh);
  if (!t.tex) {
    --maskDepth_;
    drawContent(g, m, a, BlendMode::Normal);
    return;
  }
  SDL_Texture* prev = currentTarget_;
  const bool hadClip = clipping_;
  clipping_ = false;
  setTarget(t.tex);
  const double rx[4] = {0, double(rw), double(rw), 0}, ry[4] = {0, 0, double(rh), double(rh)};
  const SDL_Color clear{0, 0, 0, 0};
  quad(Affine{}, rx, ry, clear, nullptr, 0, 0, 0, 0, SDL_BLENDMODE_NONE);
  // The children at full strength: the group's own alpha applies once, to the whole picture.
  drawContent(g, Affine{1, 0, 0, 1, -double(x0), -double(y0)} * m, 1, BlendMode::Normal);
  clipping_ = hadClip;
  setTarget(prev);
  const double fx[4] = {double(x0), double(x1), double(x1), double(x0)};
  const double fy[4] = {double(y0), double(y0), double(y1), double(y1)};
  const std::uint8_t k = byte(a);
  quad(Affine{}, fx, fy, SDL_Color{k, k, k, k}, t.tex, 0, 0, float(double(rw) / t.w), float(double(rh) / t.h),
       sdlBlend(g->blendMode));
  flush();
  --maskDepth_;
}

void Renderer::drawImage(Image* img, const Affine& m, double alpha, BlendMode blend) {
  Slot& slot = binding(img).main;
  if (lookingAhead_ && img->pixels) return;
  Tex* t = img->pixels ? pixelTexture(slot, img) : fileTexture(slot, img->path, false);
  if (!t || !t->tex || lookingAhead_) return;
  double w = img->width(), h = img->height();
  if (w == 0 && h == 0) w = t->w, h = t->h;
  double x0 = -img->anchorX * w, y0 = -img->anchorY * h;
  SDL_Color c = premul(img->fill, alpha);
  // An opaque picture at full strength covers what is under it exactly as the blend would, and
  // unblended it costs the rasteriser no read of the target.
  const bool unblended = features_.opaqueUnblended && blend == BlendMode::Normal && c.a == 255;
  SDL_BlendMode mode = t->opaque && unblended ? SDL_BLENDMODE_NONE : sdlBlend(blend);
  // Blending an opaque picture at full strength gives the very same pixels: in a run of blended
  // draws from its texture it joins them rather than breaking the run.
  if (mode == SDL_BLENDMODE_NONE && batchTex_ == t->tex && batchMode_ == sdlBlend(BlendMode::Normal) && !verts_.empty())
    mode = batchMode_;
  bool distorted = false;
  for (int i = 0; i < 4; ++i) distorted = distorted || img->cx[i] != 0 || img->cy[i] != 0;
  drawSeq_ = -1;
  if (!occludable_.empty() && maskDepth_ == 0) {
    auto it = occludable_.find(img);
    if (it != occludable_.end()) drawSeq_ = it->second;
  }
  const int texW = t->page >= 0 ? kAtlasSize : t->w, texH = t->page >= 0 ? kAtlasSize : t->h;
  const bool nearest = !distorted && texelForPixel(m, x0, y0, x0 + w, y0 + h, t->u0, t->v0, t->u1, t->v1, texW, texH);
  if (!distorted && t->tiles && features_.tiles && blend != BlendMode::Clear && c.a > 0) {
    drawTiles(*t, m, x0, y0, w, h, c, unblended, sdlBlend(blend), nearest);
    return;
  }
  if (!distorted) {
    cutQuad(m, drawSeq_, x0, y0, x0 + w, y0 + h, t->u0, t->v0, t->u1, t->v1, c, t->tex, mode, nearest);
    return;
  }
  // Corners 1 top-left, 2 bottom-left, 3 bottom-right, 4 top-right; a grid keeps the
  // picture smooth instead of folding along one diagonal.
  Point tl{x0 + img->cx[0], y0 + img->cy[0]}, bl{x0 + img->cx[1], y0 + h + img->cy[1]};
  Point br{x0 + w + img->cx[2], y0 + h + img->cy[2]}, tr{x0 + w + img->cx[3], y0 + img->cy[3]};
  constexpr int N = 8;
  use(t->tex, mode);
  int base = static_cast<int>(verts_.size());
  for (int j = 0; j <= N; ++j)
    for (int i = 0; i <= N; ++i) {
      double u = double(i) / N, v = double(j) / N;
      double x = (1 - v) * ((1 - u) * tl.x + u * tr.x) + v * ((1 - u) * bl.x + u * br.x);
      double y = (1 - v) * ((1 - u) * tl.y + u * tr.y) + v * ((1 - u) * bl.y + u * br.y);
      vertex(m, x, y, c, t->u(u), t->v(v));
    }
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      int a = base + j * (N + 1) + i, b = a + 1, d = a + N + 1, e = d + 1;
      tri(a, b, e);
      tri(a, e, d);
    }
}

void Renderer::drawTiles(const Tex& t, const Affine& m, double x0, double y0, double w, double h, SDL_Color c,
                         bool unblended, SDL_BlendMode mode, bool nearest) {
  // Transparent texels add nothing in any mode but clearing, so clear tiles are left out; opaque
  // ones cover exactly as blending them would at full strength. Tiles never overlap, so the
  // opaque ones go first as one run and the rest after. A run of tiles drawn alike along a row
  // is one quad, joined with the same run in the rows below it: each quad's edges and diagonal
  // cost the rasteriser the blocks they cross, shaded once for each triangle.
  const PictureTiles& tl = *t.tiles;
  constexpr int T = PictureTiles::kTile;
  auto edgeX = [&](int col) { return std::min(t.w, col * T); };
  auto edgeY = [&](int row) { return std::min(t.h, row * T); };
  // How each tile is drawn: not at all (clear), in the first, unblended pass or in the second.
  auto pass = [&](int r, int col) {
    const auto k = tl.kinds[static_cast<std::size_t>(r) * tl.cols + col];
    return k == PictureTiles::Clear ? -1 : k == PictureTiles::Opaque && unblended ? 0 : 1;
  };
  // The end of the run drawn alike starting at col in row r.
  auto runEnd = [&](int r, int col) {
    int end = col + 1;
    while (end < tl.cols && pass(r, end) == pass(r, col)) ++end;
    return end;
  };
  std::vector<char> done(tl.kinds.size(), 0);
  for (int p = 0; p < 2; ++p) {
    if (p == 0 && !unblended) continue;
    for (int r = 0; r < tl.rows; ++r) {
      for (int c0 = 0; c0 < tl.cols;) {
        const int c1 = runEnd(r, c0);
        if (pass(r, c0) == p && !done[static_cast<std::size_t>(r) * tl.cols + c0]) {
          int r1 = r + 1;
          while (r1 < tl.rows && pass(r1, c0) == p && (c0 == 0 || pass(r1, c0 - 1) != p) && runEnd(r1, c0) == c1) ++r1;
          for (int rr = r + 1; rr < r1; ++rr) done[static_cast<std::size_t>(rr) * tl.cols + c0] = 1;
          const float u0 = float(double(edgeX(c0)) / t.w), u1 = float(double(edgeX(c1)) / t.w);
          const float v0 = float(double(edgeY(r)) / t.h), v1 = float(double(edgeY(r1)) / t.h);
          const double xa = x0 + w * edgeX(c0) / t.w, xb = x0 + w * edgeX(c1) / t.w;
          const double ya = y0 + h * edgeY(r) / t.h, yb = y0 + h * edgeY(r1) / t.h;
          cutQuad(m, drawSeq_, xa, ya, xb, yb, u0, v0, u1, v1, c, t.tex, p == 0 ? SDL_BLENDMODE_NONE : mode, nearest);
        }
        c0 = c1;
      }
    }
  }
}

void Renderer::drawSprite(Sprite* s, const Affine& m, double alpha, BlendMode blend) {
  ImageSheetPtr sheet = s->currentSheet();
  if (!sheet) return;
  Tex* t = fileTexture(binding(s).main, sheet->path, false);
  if (!t || !t->tex || t->w <= 0 || t->h <= 0 || lookingAhead_) return;
  SheetFrame f = s->currentSheetFrame();
  if (f.width <= 0 || f.height <= 0) return;
  double w = s->width(), h = s->height();
  if (w == 0 && h == 0) w = f.width, h = f.height;
  double x0 = -s->anchorX * w, y0 = -s->anchorY * h;
  double xs[4] = {x0, x0 + w, x0 + w, x0}, ys[4] = {y0, y0, y0 + h, y0 + h};
  // The sheet picture may be a different resolution than its frame table.
  double kx = sheet->sheetWidth > 0 ? double(t->w) / sheet->sheetWidth : 1;
  double ky = sheet->sheetHeight > 0 ? double(t->h) / sheet->sheetHeight : 1;
  float u0 = t->u(f.x * kx / t->w), v0 = t->v(f.y * ky / t->h);
  float u1 = t->u((f.x + f.width) * kx / t->w), v1 = t->v((f.y + f.height) * ky / t->h);
  quad(m, xs, ys, premul(s->fill, alpha), t->tex, u0, v0, u1, v1, sdlBlend(blend));
}

void Renderer::drawMesh(Mesh* mesh, const Affine& m, double alpha, BlendMode blend) {
  const auto& batches = mesh->batches();
  Binding& b = binding(mesh);
  if (b.more.size() < batches.size()) b.more.resize(batches.size());
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const MeshBatch& batch = batches[i];
    SDL_Texture* tex = nullptr;
    const Tex* place = nullptr;
    if (!batch.texture.empty()) {
      Tex* t = fileTexture(b.more[i], batch.texture, false);
      if (!t || !t->tex || lookingAhead_) continue;
      tex = t->tex;
      place = t;
    }
    const std::size_t n = std::min(batch.xy.size() / 2, batch.colors.size());
    if (n == 0 || (tex && batch.uv.size() < 2 * n)) continue;
    // A blend of the mesh's own (a skeleton slot's) wins over the object's normal one.
    use(tex, sdlBlend(batch.blend != BlendMode::Normal ? batch.blend : blend));
    const int base = static_cast<int>(verts_.size());
    const Color& tint = mesh->fill;
    for (std::size_t k = 0; k < n; ++k) {
      const Color& vc = batch.colors[k];
      const SDL_Color c = premul({vc.r * tint.r, vc.g * tint.g, vc.b * tint.b, vc.a * tint.a}, alpha);
      vertex(m, batch.xy[2 * k], batch.xy[2 * k + 1], c, place ? place->u(batch.uv[2 * k]) : 0,
             place ? place->v(batch.uv[2 * k + 1]) : 0);
    }
    const int count = static_cast<int>(n);
    for (std::size_t k = 0; k + 2 < batch.indices.size(); k += 3) {
      const int i0 = batch.indices[k], i1 = batch.indices[k + 1], i2 = batch.indices[k + 2];
      if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= count || i1 >= count || i2 >= count) continue;
      tri(base + i0, base + i1, base + i2);
    }
  }
}

void Renderer::drawEmitter(ParticleEmitter* e, const Affine& m, double alpha, BlendMode blend) {
  const auto& ps = e->particles();
  if (ps.empty() || e->texturePath().empty()) return;
  Tex* t = fileTexture(binding(e).main, e->texturePath(), false);
  if (!t || !t->tex || lookingAhead_) return;
  // One batch for the whole emitter: four vertices and two triangles a particle.
  use(t->tex, sdlBlend(blend));
  verts_.reserve(verts_.size() + ps.size() * 4);
  indices_.reserve(indices_.size() + ps.size() * 6);
  const Color& tint = e->fill;
  const double ta = tint.a * alpha;
  for (const Particle& p : ps) {
    const double a = std::clamp(p.a * ta, 0.0, 1.0);
    if (a <= 0.5 / 255 || p.size <= 0) continue;
    const SDL_Color c{byte(p.r * tint.r * a), byte(p.g * tint.g * a), byte(p.b * tint.b * a), byte(a)};
    const double h = p.size / 2, rad = p.rotation * (M_PI / 180);
    const double cs = std::cos(rad) * h, sn = std::sin(rad) * h;
    // Corners top-left, top-right, bottom-right, bottom-left of the turned square.
    const int base = static_cast<int>(verts_.size());
    vertex(m, p.x - cs + sn, p.y - sn - cs, c, t->u0, t->v0);
    vertex(m, p.x + cs + sn, p.y + sn - cs, c, t->u1, t->v0);
    vertex(m, p.x + cs - sn, p.y + sn + cs, c, t->u1, t->v1);
    vertex(m, p.x - cs - sn, p.y - sn + cs, c, t->u0, t->v1);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void Renderer::drawText(Text* t, const Affine& m, double alpha, BlendMode blend) {
  if (t->text().empty() || lookingAhead_) return;
  // Glyphs at the pixel size they land on, in quarter-octave steps so a scale tween reuses them.
  double s = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  s = std::clamp(s, 0.05, 16.0);
  s = std::exp2(std::round(std::log2(s) * 4) / 4);
  Tex* tx = textTexture(binding(t).main, t, s);
  if (!tx || !tx->tex) return;
  double w = t->width(), h = t->height();
  double x0 = -t->anchorX * w, y0 = -t->anchorY * h;
  double tw = tx->w / s, th = tx->h / s;
  // A text in a box of fixed height shows the lines that fit it.
  float v1 = 1;
  if (t->boxHeight() > 0 && th > h && th > 0) {
    v1 = static_cast<float>(h / th);
    th = h;
  }
  double xs[4] = {x0, x0 + tw, x0 + tw, x0}, ys[4] = {y0, y0, y0 + th, y0 + th};
  const bool nearest = texelForPixel(m, x0, y0, x0 + tw, y0 + th, 0, 0, 1, v1, tx->w, tx->h);
  quad(m, xs, ys, premul(t->fill, alpha), tx->tex, 0, 0, 1, v1, sdlBlend(blend), nearest);
}

void Renderer::drawShape(DisplayObject* o, const Affine& m, double alpha, BlendMode blend) {
  if (lookingAhead_) return;
  SDL_BlendMode mode = sdlBlend(blend);
  SDL_Color fc = premul(o->fill, alpha), sc = premul(o->stroke, alpha);
  bool fill = fc.a > 0, stroke = o->strokeWidth > 0 && sc.a > 0;
  double sw = o->strokeWidth;
  double px = std::sqrt(std::abs(m.a * m.d - m.b * m.c));  // pixels per local unit
  switch (o->kind()) {
    case ObjectKind::Rect:
    case ObjectKind::RoundedRect: {
      double w = o->width(), h = o->height(), x0 = -o->anchorX * w, y0 = -o->anchorY * h;
      double r = o->kind() == ObjectKind::RoundedRect ? static_cast<RoundedRect*>(o)->cornerRadius : 0;
      int seg = r > 0 ? std::clamp(static_cast<int>(r * px / 2), 3, 24) : 0;
      if (fill) fan(m, roundedOutline(x0, y0, w, h, r, seg), fc, mode);
      if (stroke) {
        auto outer = roundedOutline(x0 - sw / 2, y0 - sw / 2, w + sw, h + sw, r > 0 ? r + sw / 2 : 0, seg);
        double iw = std::max(0.0, w - sw), ih = std::max(0.0, h - sw);
        auto inner = roundedOutline(x0 + (w - iw) / 2, y0 + (h - ih) / 2, iw, ih, std::max(0.0, r - sw / 2), seg);
        strip(m, outer, inner, sc, mode);
      }
      break;
    }
    case ObjectKind::Circle: {
      double w = o->width(), h = o->height(), r = w / 2;
      double cx = -o->anchorX * w + w / 2, cy = -o->anchorY * h + h / 2;
      int n = std::clamp(static_cast<int>((r + sw) * px), 24, 180);
      if (fill) fan(m, circleOutline(cx, cy, r, n), fc, mode);
      if (stroke) strip(m, circleOutline(cx, cy, r + sw / 2, n), circleOutline(cx, cy, std::max(0.0, r - sw / 2), n), sc, mode);
      break;
    }
    case ObjectKind::Line: {
      auto* l = static_cast<Line*>(o);
      if (sc.a > 0) polyline(m, l->points, sw, false, sc, mode);
      break;
    }
    case ObjectKind::Polygon: {
      auto* p = static_cast<Polygon*>(o);
      const auto& v = p->vertices();
      if (v.size() < 3) break;
      Bounds vb;
      for (auto& q : v) vb.add(q.x, q.y);
      Point c = p->vertexCentre();
      double w = vb.width(), h = vb.height();
      double dx = -c.x + (0.5 - o->anchorX) * w, dy = -c.y + (0.5 - o->anchorY) * h;
      std::vector<Point> pts;
      pts.reserve(v.size());
      for (auto& q : v) pts.push_back({q.x + dx, q.y + dy});
      if (fill) {
        auto idx = triangulate(pts);
        use(nullptr, mode);
        int base = static_cast<int>(verts_.size());
        for (auto& q : pts) vertex(m, q.x, q.y, fc);
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) tri(base + idx[i], base + idx[i + 1], base + idx[i + 2]);
      }
      if (stroke) polyline(m, pts, sw, true, sc, mode);
      break;
    }
    default: break;
  }
}

}  // namespace pf
