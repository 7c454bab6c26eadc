/*
 * Folds a display tree into one 64-bit number by walking it depth first. object adds visibility,
 * placement and mask, then calls content, which adds what the kind draws and calls object again
 * for each child of a group. One Hasher is passed by reference through the whole walk, so the
 * order of the additions counts as well as their values. ChangeMarker holds the digest last asked
 * about and the one last shown, so changed() has to run before drawn().
 */
#include "platform/drawdigest.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/displayobject.h"
#include "platform/mesh.h"
#include "platform/particles.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace pf {
namespace {

struct Hasher {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void add(std::uint64_t v) {
    // h feeds into its own update, so the same values in another order give another result. The
    // multiplier is odd, so the multiplication loses no bits.
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
  }
  // Bits are hashed, not values: 0.0 and -0.0 differ here although they compare equal.
  void add(double v) { add(std::bit_cast<std::uint64_t>(v)); }
  void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
  void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void add(bool v) { add(static_cast<std::uint64_t>(v ? 0x5bd1e995u : 0x1b873593u)); }
  void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void add(const std::string& s) {
    // The length goes first because the tail is padded with zeros: without it "a" and "a" plus a
    // zero byte would add the same word. A string of 11 bytes adds its length, one full word and a
    // word holding the last 3.
    add(static_cast<std::uint64_t>(s.size()));
    std::uint64_t w = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::memcpy(&w, s.data() + i, 8);
      add(w);
    }
    w = 0;
    std::memcpy(&w, s.data() + i, s.size() - i);
    add(w);
  }
  void add(const Color& c) {
    add(c.r), add(c.g), add(c.b), add(c.a);
  }
  template <typename T>
  void addAll(const std::vector<T>& v) {
    // The length marks where one vector ends, so an element moved from the end of one to the start
    // of the next changes the digest.
    add(static_cast<std::uint64_t>(v.size()));
    for (const T& x : v) add(x);
  }
};

void object(Hasher& h, DisplayObject& o);

void content(Hasher& h, DisplayObject& o) {
  h.add(static_cast<int>(o.kind()));
  h.add(static_cast<int>(o.blendMode));
  h.add(o.fill);
  h.add(o.stroke);
  h.add(o.strokeWidth);
  h.add(o.anchorX), h.add(o.anchorY);
  switch (o.kind()) {
    case ObjectKind::Group: {
      auto& g = static_cast<Group&>(o);
      h.add(g.anchorChildren);
      h.add(g.clip.has_value());
      h.add(g.isolated);
      if (g.clip) h.add(g.clip->xMin), h.add(g.clip->yMin), h.add(g.clip->xMax), h.add(g.clip->yMax), h.add(g.clip->empty);
      h.add(static_cast<std::uint64_t>(g.numChildren()));
      for (const auto& c : g.children()) object(h, *c);
      return;
    }
    case ObjectKind::Image: {
      auto& img = static_cast<Image&>(o);
      h.add(img.path);
      for (int i = 0; i < 4; ++i) h.add(img.cx[i]), h.add(img.cy[i]);
      // The pixels themselves are not read: a write into the same buffer shows only if
      // pixelsVersion changes with it.
      h.add(img.pixels.get());
      h.add(img.pixelsVersion);
      break;
    }
    case ObjectKind::Text: {
      auto& t = static_cast<Text&>(o);
      h.add(t.version());
      h.add(t.text());
      h.add(t.boxHeight());
      break;
    }
    case ObjectKind::Sprite: {
      auto& s = static_cast<Sprite&>(o);
      ImageSheetPtr sheet = s.currentSheet();
      h.add(sheet.get());
      // Without a sheet, the null pointer added above stands for that state and no frame is asked
      // for.
      if (sheet) {
        h.add(sheet->path);
        const SheetFrame f = s.currentSheetFrame();
        h.add(f.x), h.add(f.y), h.add(f.width), h.add(f.height);
      }
      break;
    }
    case ObjectKind::Mesh: {
      auto& m = static_cast<Mesh&>(o);
      const auto& batches = m.batches();
      h.add(static_cast<std::uint64_t>(batches.size()));
      for (const MeshBatch& b : batches) {
        h.add(b.texture);
        h.add(static_cast<int>(b.blend));
        h.addAll(b.xy);
        h.addAll(b.uv);
        h.addAll(b.colors);
        h.addAll(b.indices);
      }
      return;  // a mesh's size is its triangles
    }
    case ObjectKind::Emitter: {
      auto& e = static_cast<ParticleEmitter&>(o);
      h.add(e.texturePath());
      h.add(static_cast<std::uint64_t>(e.particles().size()));
      for (const Particle& p : e.particles()) {
        h.add(p.x), h.add(p.y), h.add(p.size), h.add(p.rotation);
        h.add(p.r), h.add(p.g), h.add(p.b), h.add(p.a);
      }
      break;
    }
    case ObjectKind::RoundedRect: h.add(static_cast<RoundedRect&>(o).cornerRadius); break;
    case ObjectKind::Line: {
      const auto& pts = static_cast<Line&>(o).points;
      h.add(static_cast<std::uint64_t>(pts.size()));
      for (const Point& p : pts) h.add(p.x), h.add(p.y);
      break;
    }
    case ObjectKind::Polygon: {
      const auto& pts = static_cast<Polygon&>(o).vertices();
      h.add(static_cast<std::uint64_t>(pts.size()));
      for (const Point& p : pts) h.add(p.x), h.add(p.y);
      break;
    }
    default: break;
  }
  h.add(o.width());
  h.add(o.height());
}

void object(Hasher& h, DisplayObject& o) {
  // What the renderer skips draws nothing, whatever else it holds.
  if (!o.isVisible || !(o.alpha > 0.5 / 255)) {
    // 0.5 / 255 is about 0.00196, so alpha 0.001 ends here and 0.002 goes on. The test is negated
    // so that a NaN alpha also counts as hidden.
    h.add(false);
    return;
  }
  h.add(true);
  h.add(o.x), h.add(o.y), h.add(o.xScale), h.add(o.yScale), h.add(o.rotation), h.add(o.alpha);
  h.add(o.mask != nullptr);
  if (const Mask* m = o.mask.get()) {
    h.add(m->file);
    h.add(static_cast<int>(m->dir));
    h.add(m->x), h.add(m->y), h.add(m->xScale), h.add(m->yScale);
  }
  content(h, o);
}

}  // namespace

std::uint64_t drawDigest(DisplayObject& root) {
  Hasher h;
  object(h, root);
  return h.h;
}

std::uint64_t contentDigest(DisplayObject& o) {
  Hasher h;
  content(h, o);
  return h.h;
}

bool ChangeMarker::changed(DisplayObject& root, std::uint64_t outputState) {
  Hasher h;
  h.add(outputState);
  object(h, root);
  // Stored whatever the answer, since drawn() takes it as the shown digest; a second call before
  // drawn() replaces it.
  pending_ = h.h;
  return invalid_ || pending_ != shown_;
}

void ChangeMarker::drawn() {
  shown_ = pending_;
  invalid_ = false;
}

}  // namespace pf
