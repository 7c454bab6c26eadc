/*
 * Loads 2D skeletal animation data from a texture atlas text and a JSON skeleton, then poses and
 * blends it at run time. The parsed SkeletonData is shared and read through raw pointers and
 * indices, while a Skeleton holds the changing bones, slots and draw order. AnimationState keeps a
 * chain of entries per track: update() moves their clocks and delivers the queued events, and
 * apply() writes the blended local pose into a Skeleton. updateWorldTransform() then turns local
 * values into the matrices that worldVertices() and bounds() read, so it has to run after a pose
 * change and before them.
 */
#include "platform/skeleton.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/jsonread.h"
#include "platform/log.h"

namespace pf {

namespace {

using json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;

// A missing key and a value of the wrong type both give the default, so callers can't tell them
// apart. The lookup also works on a JSON value that is no object: find() then returns end().
double num(const json& j, const char* key, double def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : def;
}

std::string str(const json& j, const char* key, const std::string& def = {}) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

// "RRGGBBAA" or "RRGGBB"; white (with ok false) for anything else.
Color parseColor(const std::string& s, bool& ok) {
  // The hex check comes before the conversion because std::stoi throws when it finds no digit.
  // "ff800080" gives red 1, green 128/255, blue 0 and alpha 128/255; the six-digit form gets alpha
  // 1.
  ok = (s.size() == 8 || s.size() == 6) && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  if (!ok) return {};
  auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
  return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
}

// An unknown blend name falls back to Normal without a log line, unlike a bad colour, which
// callers report.
BlendMode parseBlend(const std::string& s) {
  if (s == "additive" || s == "add") return BlendMode::Add;
  if (s == "multiply") return BlendMode::Multiply;
  if (s == "screen") return BlendMode::Screen;
  return BlendMode::Normal;
}

// One coordinate of a cubic Bezier whose ends are fixed at 0 and 1, so just the two inner control
// values are passed. With c1 = 0, c2 = 1 and s = 0.5 it gives 0.375 + 0.125 = 0.5.
double bezierAxis(double s, double c1, double c2) {
  const double r = 1 - s;
  return 3 * r * r * s * c1 + 3 * r * s * s * c2 + s * s * s;
}

// Signed angle in degrees, within -180..180, that leads from one rotation to the other the short
// way. From 350 to 10 the remainder is -340, which becomes +20, so a blend passes through 360
// rather than turning back almost a full circle.
double shortestTurn(double from, double to) {
  double d = std::fmod(to - from, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

// ---------------------------------------------------------------- atlas

std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& imagesPath, const std::string& source) {
  // Reads the atlas one statement per line, with the last page and the last region as the current
  // ones. A region is checked and gets its texture coordinates only when the next page, the next
  // region or the end of the text closes it, since its bounds, offsets and rotate lines may come
  // in any order. The first error logs its line number and gives null; no partial atlas is
  // returned.
  auto atlas = std::make_shared<Atlas>();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    print("[SKELETON] - Malformed atlas", source, "line " + std::to_string(lineNo) + ": " + why);
    return nullptr;
  };
  // Points into atlas->regions, so it is valid just until that vector grows; it is finished before
  // the next region is pushed and then set again.
  AtlasRegion* region = nullptr;
  auto finish = [&](AtlasRegion* r) {
    if (!r) return true;
    const AtlasPage& p = atlas->pages[r->page];
    // width and height describe the upright picture; a turned region takes up the swapped size on
    // the page. A 30 x 10 region with rotate 90 covers 10 x 30 page pixels, and that area is what
    // must fit the page.
    const int pw = r->rotated ? r->height : r->width, ph = r->rotated ? r->width : r->height;
    if (r->width <= 0 || r->height <= 0 || r->x < 0 || r->y < 0 || r->x + pw > p.width || r->y + ph > p.height)
      return false;
    // Without an offsets line the picture counts as untrimmed: its original size is the region
    // size.
    if (r->originalWidth <= 0) r->originalWidth = r->width;
    if (r->originalHeight <= 0) r->originalHeight = r->height;
    const float u0 = float(r->x) / p.width, v0 = float(r->y) / p.height;
    const float u1 = float(r->x + pw) / p.width, v1 = float(r->y + ph) / p.height;
    // Corner order is top left, top right, bottom right, bottom left of the upright picture.
    // Attachment corners are built in the same order, and the mesh code relies on indices 0, 2 and
    // 6 being the top left, top right and bottom left.
    const float plain[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    // Turned a quarter clockwise: the upright top-left corner lies at the area's top right.
    const float turned[8] = {u1, v0, u1, v1, u0, v1, u0, v0};
    std::copy(r->rotated ? turned : plain, (r->rotated ? turned : plain) + 8, r->uvs);
    return true;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the '\r' of a CRLF file on the line, where it would become part of a page or
    // region name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string key;
    if (!(ls >> key) || key[0] == '#') continue;
    if (key == "page") {
      // The open region is checked while its page is still the one it was read under, and clearing
      // the pointer makes a stray bounds line after this page statement an error.
      if (!finish(region)) return fail("region out of its page");
      region = nullptr;
      std::string name;
      // Takes the rest of the line, so names may contain spaces. With nothing after the keyword
      // the read fails and name stays empty, which the next check catches.
      std::getline(ls >> std::ws, name);
      if (name.empty()) return fail("page without a name");
      // Width and height of 0 mean that no size has been read yet; a region statement tests this
      // before it is accepted, because finish() divides by them.
      atlas->pages.push_back({name, imagesPath + name, 0, 0, true});
    } else if (key == "size" || key == "filter") {
      // Page properties must come before the page's first region, as region is set from then on
      // until the next page.
      if (atlas->pages.empty() || region) return fail(key + " outside a page");
      AtlasPage& p = atlas->pages.back();
      if (key == "size") {
        if (!(ls >> p.width >> p.height) || p.width <= 0 || p.height <= 0) return fail("bad size");
      } else {
        std::string f;
        ls >> f;
        // Any value but "nearest", even a missing one, selects linear filtering.
        p.linear = f != "nearest";
      }
    } else if (key == "region") {
      if (!finish(region)) return fail("region out of its page");
      if (atlas->pages.empty() || atlas->pages.back().width <= 0) return fail("region before a page size");
      std::string name;
      std::getline(ls >> std::ws, name);
      if (name.empty()) return fail("region without a name");
      // The vector may move its elements here, which is why the previous region was finished above
      // and the pointer is taken again from back().
      atlas->regions.push_back({});
      region = &atlas->regions.back();
      region->name = name;
      region->page = static_cast<int>(atlas->pages.size()) - 1;
    } else if (key == "bounds" || key == "offsets" || key == "rotate") {
      if (!region) return fail(key + " outside a region");
      bool ok = true;
      if (key == "bounds")
        ok = static_cast<bool>(ls >> region->x >> region->y >> region->width >> region->height);
      else if (key == "offsets")
        ok = static_cast<bool>(ls >> region->offsetX >> region->offsetY >> region->originalWidth >>
                               region->originalHeight);
      else {
        // Only upright and quarter-turned regions have a texture coordinate layout in finish(), so
        // other angles are refused.
        int deg = 0;
        ok = static_cast<bool>(ls >> deg) && (deg == 0 || deg == 90);
        region->rotated = deg == 90;
      }
      if (!ok) return fail("bad " + key);
    } else {
      return fail("unknown statement " + key);
    }
  }
  // No statement follows the last region, so it has to be closed here or it would keep unset
  // texture coordinates.
  if (!finish(region)) return fail("region out of its page");
  if (atlas->pages.empty()) return fail("no page");
  return atlas;
}

std::shared_ptr<Atlas> Atlas::load(const std::string& file, BaseDir dir, const std::string& imagesPath) {
  // Without an engine there is no storage to read from; that case takes the same path as a missing
  // file and returns null.
  auto text = hasEngine() ? engine().storage().read(file, dir) : std::nullopt;
  if (!text) {
    print("[SKELETON] - File not found", file);
    return nullptr;
  }
  return parse(*text, imagesPath, file);
}

// Linear search that gives the first region of that name. The pointer leads into the atlas's own
// vector, and attachments keep it, so the atlas has to stay alive and unchanged for as long as
// they use it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  for (auto& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

// ---------------------------------------------------------------- curves and timelines

double Curve::apply(double t) const {
  // Maps the fraction of time between two keys to the fraction of the value change. Stepped holds
  // 0 until the next key is reached, so the value jumps there.
  t = std::clamp(t, 0.0, 1.0);
  if (kind == Linear) return t;
  if (kind == Stepped) return t >= 1 ? 1 : 0;
  // Solve x(s) = t by bisection (x is monotonic with the control x's kept in 0..1).
  const double x1 = std::clamp(cx1, 0.0, 1.0), x2 = std::clamp(cx2, 0.0, 1.0);
  // Forty halvings narrow s to about 1e-12 of its range. The y controls are not clamped like the x
  // controls, so the result may leave 0..1 and the animated value may overshoot its keys.
  double lo = 0, hi = 1, s = t;
  for (int i = 0; i < 40; ++i) {
    s = (lo + hi) / 2;
    if (bezierAxis(s, x1, x2) < t)
      lo = s;
    else
      hi = s;
  }
  return bezierAxis(s, cy1, cy2);
}

// Needs times in ascending order. The result is -1 before the first key, and of several keys at
// the same time the last one is chosen. The small tolerance lets a time that falls short of a key
// by rounding still reach it.
int Timeline::keyAt(double t) const {
  // Last key with time <= t.
  auto it = std::upper_bound(times.begin(), times.end(), t + 1e-9);
  return static_cast<int>(it - times.begin()) - 1;
}

// Fills out with width() numbers, read from values, where the numbers of one key lie side by side.
// Before the first key the first one holds and after the last key the last one holds. Without keys
// out is left untouched, so the caller's buffer keeps what it had.
void Timeline::valueAt(double t, double* out) const {
  const int w = width();
  const int n = static_cast<int>(times.size());
  if (n == 0) return;
  int k = keyAt(t);
  if (k < 0) k = 0;
  if (k >= n - 1 || t <= times[k]) {
    for (int i = 0; i < w; ++i) out[i] = values[k * w + i];
    return;
  }
  const double span = times[k + 1] - times[k];
  // The curve belongs to the key that starts the span. With keys at 0 and 2 and t = 0.5 it is
  // asked for 0.25; if it is linear, values 10 and 30 give 15.
  const double f = span > 0 ? curves[k].apply((t - times[k]) / span) : 1;
  for (int i = 0; i < w; ++i) out[i] = values[k * w + i] + (values[(k + 1) * w + i] - values[k * w + i]) * f;
}

// Looks in this skin alone; the fallback to the default skin is done by Skeleton::getAttachment.
// The pointer is owned by the skin.
const Attachment* Skin::find(int slot, const std::string& name) const {
  auto it = attachments.find({slot, name});
  return it == attachments.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- skeleton data

namespace {

// Holds what the attachment and animation readers share. It writes into d by reference and
// resolves names to indices through d, so the bones, slots and events they refer to must be in d
// already.
struct Reader {
  SkeletonData& d;
  const Atlas* atlas;
  std::string source;
  void note(const std::string& what) const { print("[SKELETON] - " + source + ": " + what); }

  // An absent or malformed curve leaves the default Curve; a list counts only with exactly four
  // numbers, in the order x1, y1, x2, y2.
  Curve curve(const json& key) const {
    Curve c;
    auto it = key.find("curve");
    if (it == key.end()) return c;
    if (it->is_string() && *it == "stepped") c.kind = Curve::Stepped;
    if (it->is_array() && it->size() == 4 && std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); })) {
      c.kind = Curve::Bezier;
      c.cx1 = (*it)[0].get<double>(), c.cy1 = (*it)[1].get<double>();
      c.cx2 = (*it)[2].get<double>(), c.cy2 = (*it)[3].get<double>();
    }
    return c;
  }

  // Keys of a timeline in time order; false when the list is not a list of records.
  static bool sortedKeys(const json& list, std::vector<const json*>& out) {
    // Collects pointers into the JSON list instead of copies, so the list must outlive them. A key
    // without a time counts as 0, and the stable sort keeps keys of equal time in file order.
    if (!list.is_array()) return false;
    for (auto& k : list) {
      if (!k.is_object()) return false;
      out.push_back(&k);
    }
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return num(*a, "time", 0) < num(*b, "time", 0); });
    return true;
  }

  // Reads a timeline with one number per key, or two when b is given. Returns false for a
  // malformed or empty list, so no timeline without keys reaches the animation.
  bool numeric(Timeline& tl, const json& list, const char* a, const char* b, double def) const {
    std::vector<const json*> keys;
    if (!sortedKeys(list, keys)) return false;
    for (auto* k : keys) {
      // Negative times are raised to 0 after the sort, which keeps the list ascending as keyAt()
      // requires.
      tl.times.push_back(std::max(0.0, num(*k, "time", 0)));
      tl.curves.push_back(curve(*k));
      tl.values.push_back(num(*k, a, def));
      if (b) tl.values.push_back(num(*k, b, def));
    }
    return !keys.empty();
  }

  // Fills one attachment of a skin; on false the caller drops it. A bad colour or a region that
  // the atlas lacks is merely noted, and the attachment still loads. Region corners and mesh
  // vertices stay in bone space here and are moved into the world by Skeleton::worldVertices.
  bool attachment(const json& j, const std::string& slotName, const std::string& name, int slot, Attachment& a) const {
    a.name = name;
    a.path = str(j, "path", name);
    std::string type = str(j, "type", "region");
    bool ok = true;
    a.color = parseColor(str(j, "color", "ffffffff"), ok);
    if (!ok) note("bad colour of attachment " + name);
    if (atlas) {
      a.region = atlas->findRegion(a.path);
      if (!a.region) note("region " + a.path + " not in the atlas (slot " + slotName + ")");
    }
    const AtlasRegion* r = a.region;
    if (r) a.page = r->page;
    if (type == "region") {
      a.type = AttachmentType::Region;
      a.x = num(j, "x", 0), a.y = num(j, "y", 0), a.rotation = num(j, "rotation", 0);
      a.scaleX = num(j, "scaleX", 1), a.scaleY = num(j, "scaleY", 1);
      // The size defaults to the untrimmed picture, since the trimmed part is placed inside it
      // below.
      a.width = num(j, "width", r ? r->originalWidth : 0), a.height = num(j, "height", r ? r->originalHeight : 0);
      // The trimmed pixels inside the original picture, y up, centred on the attachment.
      double x0 = -a.width / 2, x1 = a.width / 2, yT = a.height / 2, yB = -a.height / 2;
      if (r && r->originalWidth > 0 && r->originalHeight > 0) {
        // Offsets count from the top left of the original picture. For a 100 x 50 picture shown at
        // that size, with offsets 10, 5 and a trimmed area of 60 x 30, x runs from -40 to 20 and y
        // from 20 down to -10, so trimming doesn't shift the image.
        const double kx = a.width / r->originalWidth, ky = a.height / r->originalHeight;
        x0 = -a.width / 2 + r->offsetX * kx;
        x1 = x0 + r->width * kx;
        yT = a.height / 2 - r->offsetY * ky;
        yB = yT - r->height * ky;
      }
      const double c = std::cos(a.rotation * kRad), s = std::sin(a.rotation * kRad);
      const double lx[4] = {x0, x1, x1, x0}, ly[4] = {yT, yT, yB, yB};
      // Scale is applied before the rotation and the shift, so it acts along the attachment's own
      // axes. The result is fixed at load time; later only the bone matrix changes it.
      for (int i = 0; i < 4; ++i) {
        const double px = lx[i] * a.scaleX, py = ly[i] * a.scaleY;
        a.corners[2 * i] = a.x + c * px - s * py;
        a.corners[2 * i + 1] = a.y + s * px + c * py;
      }
      return true;
    }
    if (type != "mesh") {
      note("attachment " + name + " of unknown type " + type);
      return false;
    }
    a.type = AttachmentType::Mesh;
    auto uvs = j.find("uvs"), tris = j.find("triangles"), verts = j.find("vertices");
    auto allNumbers = [](const json& v) {
      return v.is_array() && std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); });
    };
    // uvs come in pairs and triangles in threes; the loops below index by that without further
    // size checks.
    if (uvs == j.end() || tris == j.end() || verts == j.end() || !allNumbers(*uvs) || !allNumbers(*tris) ||
        !allNumbers(*verts) || uvs->size() % 2 || tris->size() % 3) {
      note("mesh " + name + " needs uvs, triangles and vertices");
      return false;
    }
    const int n = static_cast<int>(uvs->size() / 2);
    for (int i = 0; i < n; ++i) {
      const double s = (*uvs)[2 * i].get<double>(), t = (*uvs)[2 * i + 1].get<double>();
      if (r) {
        // Across the upright region: corners TL, TR, BL give the two axes.
        const float* q = r->uvs;
        // The file's coordinates run 0..1 over the upright picture. Following the region's own
        // corners handles a turned region too: there the top edge goes down the page, so s changes
        // v instead of u.
        a.uvs.push_back(static_cast<float>(q[0] + s * (q[2] - q[0]) + t * (q[6] - q[0])));
        a.uvs.push_back(static_cast<float>(q[1] + s * (q[3] - q[1]) + t * (q[7] - q[1])));
      } else {
        a.uvs.push_back(static_cast<float>(s));
        a.uvs.push_back(static_cast<float>(t));
      }
    }
    for (auto& v : *tris) {
      const int k = v.get<int>();
      // Indices are checked here once, so the stored triangles refer only to vertices that exist.
      if (k < 0 || k >= n) {
        note("mesh " + name + " has a triangle outside its vertices");
        return false;
      }
      a.triangles.push_back(k);
    }
    // Exactly two numbers per vertex means plain x, y positions on the slot's bone. A weighted
    // list can't be mistaken for it, because it needs at least five numbers per vertex.
    if (static_cast<int>(verts->size()) == 2 * n) {
      for (auto& v : *verts) a.vertices.push_back(v.get<float>());
      return true;
    }
    // Weighted: per vertex a bone count, then bone, x, y, weight for each.
    std::size_t i = 0;
    for (int v = 0; v < n; ++v) {
      if (i >= verts->size()) break;
      const int count = (*verts)[i++].get<int>();
      // The whole run of four numbers per bone is checked before it is read. For example 1, 3, 10,
      // 5, 1 is a vertex on bone 3 at (10, 5) with weight 1, and count 2 would need eight numbers
      // after it.
      if (count <= 0 || i + 4 * static_cast<std::size_t>(count) > verts->size()) {
        note("mesh " + name + " has bad weights");
        return false;
      }
      a.counts.push_back(count);
      for (int b = 0; b < count; ++b) {
        const int bone = (*verts)[i].get<int>();
        if (bone < 0 || bone >= static_cast<int>(d.bones.size())) {
          note("mesh " + name + " weighs a missing bone");
          return false;
        }
        // The bone index is stored as a float in front of x, y and weight; worldVertices casts it
        // back and steps through the list in fours.
        for (int k = 0; k < 4; ++k) a.vertices.push_back((*verts)[i + k].get<float>());
        i += 4;
      }
    }
    // Catches both a list that ends before the last vertex and one with numbers left over.
    if (static_cast<int>(a.counts.size()) != n || i != verts->size()) {
      note("mesh " + name + " has bad weights");
      return false;
    }
    (void)slot;
    return true;
  }

  // Builds one animation from its bone, slot, draw order and event sections. Unknown names and bad
  // lists are noted and left out, so one broken timeline doesn't cost the rest of the animation.
  void animation(const std::string& name, const json& j) {
    Animation anim;
    anim.name = name;
    auto add = [&](Timeline&& tl) {
      // The duration is the time of the latest key in the timelines that were accepted, events
      // included; the file has no separate length that is read.
      for (double t : tl.times) anim.duration = std::max(anim.duration, t);
      anim.timelines.push_back(std::move(tl));
    };
    if (auto bones = j.find("bones"); bones != j.end() && bones->is_object()) {
      for (auto& [boneName, tls] : bones->items()) {
        const int bone = d.findBone(boneName);
        if (bone < 0) {
          note("animation " + name + " keys a missing bone " + boneName);
          continue;
        }
        if (!tls.is_object()) continue;
        for (auto& [kind, list] : tls.items()) {
          Timeline tl;
          tl.target = bone;
          bool ok;
          if (kind == "rotate") {
            tl.kind = Timeline::Rotate;
            // Keys are relative to the setup pose. Rotate and translate are added to it and
            // default to 0, while scale multiplies it and defaults to 1, so a missing number
            // changes nothing.
            ok = numeric(tl, list, "angle", nullptr, 0);
          } else if (kind == "translate") {
            tl.kind = Timeline::Translate;
            ok = numeric(tl, list, "x", "y", 0);
          } else if (kind == "scale") {
            tl.kind = Timeline::Scale;
            ok = numeric(tl, list, "x", "y", 1);
          } else {
            note("animation " + name + ": unknown bone timeline " + kind);
            continue;
          }
          if (ok) add(std::move(tl));
          else note("animation " + name + ": bad " + kind + " keys of " + boneName);
        }
      }
    }
    if (auto slots = j.find("slots"); slots != j.end() && slots->is_object()) {
      for (auto& [slotName, tls] : slots->items()) {
        const int slot = d.findSlot(slotName);
        if (slot < 0) {
          note("animation " + name + " keys a missing slot " + slotName);
          continue;
        }
        if (!tls.is_object()) continue;
        for (auto& [kind, list] : tls.items()) {
          Timeline tl;
          tl.target = slot;
          std::vector<const json*> keys;
          if (!sortedKeys(list, keys) || keys.empty()) {
            note("animation " + name + ": bad " + kind + " keys of " + slotName);
            continue;
          }
          if (kind == "attachment") {
            tl.kind = Timeline::Attachment;
            for (auto* k : keys) {
              tl.times.push_back(std::max(0.0, num(*k, "time", 0)));
              // Attachment keys switch without blending, but a default curve is still added so
              // that curves keeps one entry per time.
              tl.curves.push_back({});
              auto nm = k->find("name");
              // A key without a name string is kept as nullopt, which empties the slot when it is
              // applied; dropping it would leave the earlier attachment showing.
              tl.names.push_back(nm != k->end() && nm->is_string() ? std::optional<std::string>(nm->get<std::string>())
                                                                    : std::nullopt);
            }
          } else if (kind == "color") {
            tl.kind = Timeline::Color;
            for (auto* k : keys) {
              tl.times.push_back(std::max(0.0, num(*k, "time", 0)));
              tl.curves.push_back(curve(*k));
              bool ok = true;
              Color c = parseColor(str(*k, "color", "ffffffff"), ok);
              if (!ok) note("animation " + name + ": bad colour of " + slotName);
              for (float v : {c.r, c.g, c.b, c.a}) tl.values.push_back(v);
            }
          } else {
            note("animation " + name + ": unknown slot timeline " + kind);
            continue;
          }
          add(std::move(tl));
        }
      }
    }
    if (auto order = j.find("drawOrder"); order != j.end()) {
      std::vector<const json*> keys;
      Timeline tl;
      tl.kind = Timeline::DrawOrder;
      if (sortedKeys(*order, keys)) {
        const int n = static_cast<int>(d.slots.size());
        for (auto* k : keys) {
          // An empty list stands for the setup order. It is stored for a key without offsets and
          // also for one whose offsets turn out bad.
          std::vector<int> result;
          auto offsets = k->find("offsets");
          if (offsets != k->end() && offsets->is_array()) {
            // Slots named with an offset move by it; the others keep their order around them.
            result.assign(n, -1);
            std::vector<bool> moved(n, false);
            bool ok = true;
            for (auto& o : *offsets) {
              const int slot = o.is_object() ? d.findSlot(str(o, "slot")) : -1;
              const int at = slot + static_cast<int>(num(o, "offset", 0));
              // The order of the tests matters: slot and at are checked before they serve as
              // indices. Moving a slot twice or two slots onto one place is refused, because each
              // slot must appear exactly once.
              if (slot < 0 || moved[slot] || at < 0 || at >= n || result[at] >= 0) {
                ok = false;
                break;
              }
              result[at] = slot;
              moved[slot] = true;
            }
            if (!ok) {
              note("animation " + name + ": bad draw order key");
              result.clear();
            } else {
              // There are as many free places as unmoved slots, so the search for the next free
              // place stays inside the list.
              int next = 0;
              for (int s = 0; s < n; ++s) {
                if (moved[s]) continue;
                while (result[next] >= 0) ++next;
                result[next] = s;
              }
            }
          }
          tl.times.push_back(std::max(0.0, num(*k, "time", 0)));
          tl.curves.push_back({});
          tl.orders.push_back(std::move(result));
        }
        if (!tl.times.empty()) add(std::move(tl));
      } else {
        note("animation " + name + ": bad draw order");
      }
    }
    if (auto evs = j.find("events"); evs != j.end()) {
      std::vector<const json*> keys;
      Timeline tl;
      tl.kind = Timeline::Event;
      if (sortedKeys(*evs, keys)) {
        for (auto* k : keys) {
          const int e = d.findEvent(str(*k, "name"));
          if (e < 0) {
            note("animation " + name + " fires an undeclared event " + str(*k, "name"));
            // Skipped before anything is pushed, which keeps times, curves and fires the same
            // length.
            continue;
          }
          const EventData& ed = d.events[e];
          tl.times.push_back(std::max(0.0, num(*k, "time", 0)));
          tl.curves.push_back({});
          // Values that the key leaves out come from the event's declaration, so events have to be
          // parsed before animations.
          tl.fires.push_back({e, static_cast<int>(num(*k, "int", ed.intValue)), num(*k, "float", ed.floatValue),
                              str(*k, "string", ed.stringValue)});
        }
        if (!tl.times.empty()) add(std::move(tl));
      } else {
        note("animation " + name + ": bad events");
      }
    }
    d.animations.push_back(std::move(anim));
  }
};

}  // namespace

// Reads the sections in the order in which they depend on each other: bones, slots, skins, events,
// animations. Damage to the bones or a slots or skins section of the wrong type gives null, while
// smaller faults are noted and the item is skipped. The atlas may be null; attachments then have
// no region and meshes keep their raw coordinates.
std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& text, const Atlas* atlas, const std::string& source) {
  std::string readWhy;
  auto parsed = parseJson(text, &readWhy);
  auto fail = [&](const std::string& why) {
    print("[SKELETON] - Malformed skeleton", source, why);
    return nullptr;
  };
  if (!parsed) return fail(readWhy);
  json root = std::move(*parsed);
  if (!root.is_object()) return fail("not a JSON object");
  auto data = std::make_shared<SkeletonData>();
  SkeletonData& d = *data;
  Reader rd{d, atlas, source};
  if (atlas) {
    d.pages = atlas->pages;
  }
  if (auto sk = root.find("skeleton"); sk != root.end() && sk->is_object()) {
    d.width = num(*sk, "width", 0);
    d.height = num(*sk, "height", 0);
  }
  auto bones = root.find("bones");
  if (bones == root.end() || !bones->is_array() || bones->empty()) return fail("no bones");
  for (auto& b : *bones) {
    if (!b.is_object()) return fail("a bone is not a record");
    BoneData bd;
    bd.name = str(b, "name");
    if (bd.name.empty()) return fail("a bone without a name");
    // Names serve as keys for slots, parents and animations, so a second bone of the same name
    // could not be reached.
    if (d.findBone(bd.name) >= 0) return fail("two bones named " + bd.name);
    if (auto p = b.find("parent"); p != b.end() && !p->is_null()) {
      // Parents come first, so bones are posed in one pass and can form no cycle.
      bd.parent = p->is_string() ? d.findBone(p->get<std::string>()) : -1;
      if (bd.parent < 0) return fail("bone " + bd.name + ": its parent is missing or comes later");
    }
    bd.length = num(b, "length", 0), bd.x = num(b, "x", 0), bd.y = num(b, "y", 0);
    bd.rotation = num(b, "rotation", 0), bd.scaleX = num(b, "scaleX", 1), bd.scaleY = num(b, "scaleY", 1);
    bd.shearX = num(b, "shearX", 0), bd.shearY = num(b, "shearY", 0);
    d.bones.push_back(std::move(bd));
  }
  if (auto slots = root.find("slots"); slots != root.end()) {
    if (!slots->is_array()) return fail("slots are not a list");
    for (auto& s : *slots) {
      if (!s.is_object()) return fail("a slot is not a record");
      SlotData sd;
      sd.name = str(s, "name");
      // A slot without a bone gets -1 here as well, since bones with an empty name were refused
      // above.
      sd.bone = d.findBone(str(s, "bone"));
      if (sd.name.empty() || sd.bone < 0 || d.findSlot(sd.name) >= 0) {
        rd.note("slot " + sd.name + " skipped: no name, a missing bone or a name used twice");
        // Slot indices are positions in d.slots, not in the file; a skipped slot moves the later
        // ones down, and skins and animations look them up by name afterwards.
        continue;
      }
      // Just the name is kept, because which attachment it means depends on the skin in use;
      // Skeleton resolves it.
      sd.attachment = str(s, "attachment");
      bool ok = true;
      sd.color = parseColor(str(s, "color", "ffffffff"), ok);
      if (!ok) rd.note("bad colour of slot " + sd.name);
      sd.blend = parseBlend(str(s, "blend", "normal"));
      d.slots.push_back(std::move(sd));
    }
  }
  if (auto skins = root.find("skins"); skins != root.end()) {
    if (!skins->is_array()) return fail("skins are not a list");
    for (auto& s : *skins) {
      if (!s.is_object()) continue;
      auto skin = std::make_shared<Skin>();
      // A skin without a name becomes "default", the one that is searched when the chosen skin has
      // no match.
      skin->name = str(s, "name", "default");
      if (auto atts = s.find("attachments"); atts != s.end() && atts->is_object()) {
        for (auto& [slotName, byName] : atts->items()) {
          const int slot = d.findSlot(slotName);
          if (slot < 0) {
            rd.note("skin " + skin->name + " names a missing slot " + slotName);
            continue;
          }
          if (!byName.is_object()) continue;
          for (auto& [name, aj] : byName.items()) {
            if (!aj.is_object()) continue;
            auto att = std::make_shared<Attachment>();
            if (rd.attachment(aj, slotName, name, slot, *att)) skin->attachments[{slot, name}] = std::move(att);
          }
        }
      }
      d.skins.push_back(skin);
      // The raw pointer stays valid as d.skins grows, because the vector holds shared pointers and
      // the Skin itself doesn't move.
      if (skin->name == "default") d.defaultSkin = skin.get();
    }
  }
  if (auto evs = root.find("events"); evs != root.end() && evs->is_object()) {
    for (auto& [name, e] : evs->items()) {
      EventData ed;
      ed.name = name;
      if (e.is_object()) {
        ed.intValue = static_cast<int>(num(e, "int", 0));
        ed.floatValue = num(e, "float", 0);
        ed.stringValue = str(e, "string");
      }
      d.events.push_back(std::move(ed));
    }
  }
  if (auto anims = root.find("animations"); anims != root.end() && anims->is_object()) {
    for (auto& [name, a] : anims->items()) {
      if (a.is_object()) rd.animation(name, a);
    }
  }
  return data;
}

std::shared_ptr<SkeletonData> SkeletonData::load(const std::string& file, BaseDir dir, const Atlas* atlas) {
  auto text = hasEngine() ? engine().storage().read(file, dir) : std::nullopt;
  if (!text) {
    print("[SKELETON] - File not found", file);
    return nullptr;
  }
  return parse(*text, atlas, file);
}

// The find functions search in order and give the first match. Indices are -1 when nothing matches
// and pointers are null, which callers test before indexing.
int SkeletonData::findBone(const std::string& name) const {
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}
int SkeletonData::findSlot(const std::string& name) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}
const Skin* SkeletonData::findSkin(const std::string& name) const {
  for (auto& s : skins)
    if (s->name == name) return s.get();
  return nullptr;
}
// Track entries and the mix table keep this pointer, so the animations vector must not change once
// playback uses the data.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
  for (auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}
int SkeletonData::findEvent(const std::string& name) const {
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- skeleton

double Bone::worldRotation() const { return std::atan2(world.b, world.a) / kRad; }

// Makes one Bone and one Slot per data record, at the same index, so that indices found in the
// data also fit these vectors. Their data pointers lead into data_, which this object shares and
// thereby keeps alive; data must not be null.
Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
  for (auto& bd : data_->bones) {
    Bone b;
    b.data = &bd;
    b.parent = bd.parent;
    bones.push_back(b);
  }
  for (auto& sd : data_->slots) {
    Slot s;
    s.data = &sd;
    s.bone = sd.bone;
    slots.push_back(s);
  }
  setToSetupPose();
  updateWorldTransform();
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

// Resets local values only; the world matrices stay as they were until updateWorldTransform runs.
void Skeleton::setBonesToSetupPose() {
  for (auto& b : bones) {
    const BoneData& d = *b.data;
    b.x = d.x, b.y = d.y, b.rotation = d.rotation, b.scaleX = d.scaleX, b.scaleY = d.scaleY;
    b.shearX = d.shearX, b.shearY = d.shearY;
  }
  ++version_;
}

void Skeleton::setSlotsToSetupPose() {
  // Draw order returns to the order of the slots, and attachments are looked up again through the
  // skin now in use.
  drawOrder.resize(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    drawOrder[i] = static_cast<int>(i);
    Slot& s = slots[i];
    s.color = s.data->color;
    s.attachmentName = s.data->attachment;
    // A name that neither skin knows leaves a null attachment, and such a slot gives no vertices.
    s.attachment = s.attachmentName.empty() ? nullptr : getAttachment(static_cast<int>(i), s.attachmentName);
  }
  ++version_;
}

void Skeleton::updateWorldTransform() {
  // Flips and the skeleton's position act as the parent of the root bones, so they reach every
  // bone through the chain.
  const Affine rootM{flipX ? -1.0 : 1.0, 0, 0, flipY ? -1.0 : 1.0, x, y};
  for (auto& b : bones) {
    // The two axes of the bone have their own angles, which is how shear works. Rotation 90 with
    // no shear and scale 1 gives x axis (0, 1) and y axis (-1, 0).
    const double rx = (b.rotation + b.shearX) * kRad, ry = (b.rotation + 90 + b.shearY) * kRad;
    const Affine local{std::cos(rx) * b.scaleX, std::sin(rx) * b.scaleX, std::cos(ry) * b.scaleY,
                       std::sin(ry) * b.scaleY, b.x, b.y};
    // Uses the parent's matrix from this same pass, which is right only because parents stand
    // before their children in the list.
    b.world = (b.parent >= 0 ? bones[b.parent].world : rootM) * local;
  }
  ++version_;
}

Bone* Skeleton::findBone(const std::string& name) {
  const int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones[i];
}

Slot* Skeleton::findSlot(const std::string& name) {
  const int i = data_->findSlot(name);
  return i < 0 ? nullptr : &slots[i];
}

// The chosen skin goes first and the default skin fills its gaps, so a skin needs to hold just
// what differs.
const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
  if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
  if (skin_)
    if (auto* a = skin_->find(slot, name)) return a;
  return data_->defaultSkin ? data_->defaultSkin->find(slot, name) : nullptr;
}

const Attachment* Skeleton::getAttachment(const std::string& slot, const std::string& name) const {
  return getAttachment(data_->findSlot(slot), name);
}

// An empty name clears the slot and counts as success. An unknown slot or attachment returns false
// and leaves the slot as it was.
bool Skeleton::setAttachment(const std::string& slotName, const std::string& name) {
  const int i = data_->findSlot(slotName);
  if (i < 0) return false;
  Slot& s = slots[i];
  if (name.empty()) {
    s.attachmentName.clear();
    s.attachment = nullptr;
    ++version_;
    return true;
  }
  const Attachment* a = getAttachment(i, name);
  if (!a) return false;
  s.attachmentName = name;
  s.attachment = a;
  ++version_;
  return true;
}

// An empty name goes back to the default skin alone. An unknown one returns false before anything
// is changed.
bool Skeleton::setSkin(const std::string& name) {
  const Skin* skin = nullptr;
  if (!name.empty()) {
    skin = data_->findSkin(name);
    if (!skin) return false;
  }
  skin_ = skin;
  // Slots still point at attachments of the former skin; their names are kept and looked up again,
  // so each slot shows the new skin's version.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Slot& s = slots[i];
    s.attachment = s.attachmentName.empty() ? nullptr : getAttachment(static_cast<int>(i), s.attachmentName);
  }
  ++version_;
  return true;
}

// Writes x, y pairs in world space and returns false for a slot without an attachment, with out
// emptied either way. It uses the matrices of the last updateWorldTransform call.
bool Skeleton::worldVertices(const Slot& slot, std::vector<float>& out) const {
  out.clear();
  const Attachment* a = slot.attachment;
  if (!a) return false;
  // Regions and unweighted meshes follow the slot's bone; a weighted mesh uses the bones named in
  // its vertices instead.
  const Affine& m = bones[slot.bone].world;
  if (a->type == AttachmentType::Region) {
    for (int i = 0; i < 4; ++i) {
      Point p = m.apply(a->corners[2 * i], a->corners[2 * i + 1]);
      out.push_back(static_cast<float>(p.x));
      out.push_back(static_cast<float>(p.y));
    }
    return true;
  }
  if (a->counts.empty()) {
    for (std::size_t i = 0; i + 1 < a->vertices.size(); i += 2) {
      Point p = m.apply(a->vertices[i], a->vertices[i + 1]);
      out.push_back(static_cast<float>(p.x));
      out.push_back(static_cast<float>(p.y));
    }
    return true;
  }
  std::size_t k = 0;
  // Each vertex is the weighted sum of its position under several bones: (10, 0) and (20, 0) at
  // weight 0.5 each give (15, 0). Weights are used as stored, so a sum other than 1 scales the
  // result.
  for (int count : a->counts) {
    double wx = 0, wy = 0;
    for (int b = 0; b < count; ++b, k += 4) {
      const Affine& bm = bones[static_cast<int>(a->vertices[k])].world;
      Point p = bm.apply(a->vertices[k + 1], a->vertices[k + 2]);
      wx += p.x * a->vertices[k + 3];
      wy += p.y * a->vertices[k + 3];
    }
    out.push_back(static_cast<float>(wx));
    out.push_back(static_cast<float>(wy));
  }
  return true;
}

// Takes in the slots of the draw order that have an attachment, whatever their colour or alpha;
// one buffer is reused for their vertices.
Bounds Skeleton::bounds() const {
  Bounds b;
  std::vector<float> v;
  for (int i : drawOrder) {
    if (!worldVertices(slots[i], v)) continue;
    for (std::size_t k = 0; k + 1 < v.size(); k += 2) b.add(v[k], v[k + 1]);
  }
  return b;
}

// ---------------------------------------------------------------- animation state

bool AnimationStateData::setMix(const std::string& from, const std::string& to, double seconds) {
  const Animation* a = data_->findAnimation(from);
  const Animation* b = data_->findAnimation(to);
  if (!a || !b) return false;
  mixes_[{a, b}] = std::max(0.0, seconds);
  return true;
}

// A pair set to 0 is still found and returns 0, so it overrides defaultMix.
double AnimationStateData::mix(const Animation* from, const Animation* to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix : it->second;
}

namespace {
AnimationEvent makeEvent(AnimationEvent::Type type, int track, const std::string& animation) {
  AnimationEvent e;
  e.type = type;
  e.track = track;
  e.animation = animation;
  return e;
}
}  // namespace

// Turns the running track clock into a time inside the animation. At length 2 and track time 5 a
// loop gives 1, while a single run stays at 2. A length of 0 gives 0, which also avoids a
// remainder by zero.
double TrackEntry::animationTime() const {
  const double d = animation ? animation->duration : 0;
  if (d <= 0) return 0;
  if (loop) return std::fmod(trackTime, d);
  return std::min(trackTime, d);
}

AnimationState::AnimationState(std::shared_ptr<AnimationStateData> data)
    : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

// Null for a track out of range as well as for one that is empty.
TrackEntry* AnimationState::current(int track) const {
  return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track].get() : nullptr;
}

// Resets the clock and queues Start. The delay is cleared here, so update() works out the time
// left over from it beforehand.
void AnimationState::startEntry(TrackEntry& e) {
  e.started = true;
  e.trackTime = 0;
  e.lastTime = -1;  // keys at 0 fire on the first step
  e.delay = 0;
  queueEvent(makeEvent(AnimationEvent::Start, e.track, e.animation->name));
}

// Replaces whatever the track plays and drops what was queued behind it. The returned pointer is
// owned by the state and stays usable only while the entry is on the track or fading out.
TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
  if (track < 0) return nullptr;
  const Animation* anim = data_->data().findAnimation(name);
  if (!anim) return nullptr;
  if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
  auto e = std::make_shared<TrackEntry>();
  e->track = track;
  e->animation = anim;
  e->loop = loop;
  if (auto cur = tracks_[track]) {
    cur->next = nullptr;
    // An entry still waiting for its delay has shown nothing, so it gets no End event and isn't
    // blended from.
    if (cur->started) {
      queueEvent(makeEvent(AnimationEvent::End, track, cur->animation->name));
      e->mixDuration = data_->mix(cur->animation, anim);
      if (e->mixDuration > 0) {
        cur->mixingFrom = nullptr;  // one level of mixing: an older blend is dropped
        e->mixingFrom = cur;
      }
    }
  }
  tracks_[track] = e;
  startEntry(*e);
  return e.get();
}

// Appends to the track's chain. An empty track starts at once or after the delay; otherwise a
// start time is fixed on the clock of the last entry in the chain.
TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, double delay) {
  if (track < 0) return nullptr;
  const Animation* anim = data_->data().findAnimation(name);
  if (!anim) return nullptr;
  if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1);
  auto e = std::make_shared<TrackEntry>();
  e->track = track;
  e->animation = anim;
  e->loop = loop;
  delay = std::max(0.0, delay);
  TrackEntry* last = tracks_[track].get();
  while (last && last->next) last = last->next.get();
  if (!last) {
    tracks_[track] = e;
    e->delay = delay;
    if (delay <= 0) startEntry(*e);
    return e.get();
  }
  const double tt = last->started ? last->trackTime : 0;
  const double d = last->animation->duration;
  double base = tt;
  // The new entry waits for the end of the current loop, or of a single run. With length 2, a loop
  // at 3 gives 4 and a single run at 0.5 gives 2; a delay of 0.5 then makes 4.5 or 2.5. The
  // tolerance lets a clock just short of a loop end count as past it.
  if (d > 0) base = last->loop ? d * (std::floor(tt / d + 1e-9) + 1) : std::max(d, tt);
  e->startAt = base + delay;
  last->next = e;
  return e.get();
}

// Queued entries hang on this one and leave with it. Bones that it moved return to lower tracks or
// the setup pose at the next apply(), as that builds the pose afresh.
void AnimationState::clearTrack(int track) {
  TrackEntry* cur = current(track);
  if (!cur) return;
  if (cur->started) queueEvent(makeEvent(AnimationEvent::End, track, cur->animation->name));
  tracks_[track] = nullptr;
}

void AnimationState::clearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) clearTrack(i);
}

// Steps a started entry: events keyed in (last window end, new time], complete at each loop end.
void AnimationState::advance(TrackEntry& e, double dt, bool events) {
  // The window is open at its start and closed at its end, so a key exactly on the end of one step
  // isn't taken again by the next. The -1 set by startEntry puts keys at time 0 inside the first
  // window.
  const double t0 = e.lastTime, t1 = e.trackTime + dt;
  e.trackTime = t1;
  e.lastTime = t1;
  if (e.mixingFrom) {
    // The outgoing entry just has its clock moved, so it keeps animating during the fade but fires
    // no events.
    e.mixingFrom->trackTime += dt;
    e.mixTime += dt;
    if (e.mixTime >= e.mixDuration) e.mixingFrom = nullptr;
  }
  if (!events) return;
  const Animation& a = *e.animation;
  const double d = a.duration;
  const Timeline* evs = nullptr;
  for (auto& tl : a.timelines)
    if (tl.kind == Timeline::Event) evs = &tl;
  // Handles one pass k through the animation by shifting its keys by k lengths. With length 2, a
  // key at 0.5 falls at 4.5 in pass 2.
  auto fireLoop = [&](long k) {
    if (!evs) return;
    for (std::size_t i = 0; i < evs->times.size(); ++i) {
      const double at = k * d + evs->times[i];
      if (at > t0 && at <= t1 + 1e-9) {
        const auto& f = evs->fires[i];
        AnimationEvent ev = makeEvent(AnimationEvent::Event, e.track, a.name);
        ev.name = data_->data().events[f.event].name;
        ev.intValue = f.intValue, ev.floatValue = f.floatValue, ev.stringValue = f.stringValue;
        ev.time = evs->times[i];
        queueEvent(std::move(ev));
      }
    }
  };
  auto complete = [&](int loops) {
    AnimationEvent ev = makeEvent(AnimationEvent::Complete, e.track, a.name);
    ev.loopCount = loops;
    queueEvent(std::move(ev));
  };
  if (d <= 0) {
    fireLoop(0);
    // With no length there is no end to cross, so the first step, the one with t0 below 0, reports
    // completion.
    if (t0 < 0) complete(1);
    return;
  }
  if (!e.loop) {
    fireLoop(0);
    // True just for the step that crosses the end; the entry stays on the track afterwards and
    // holds its last pose.
    if (t0 < d && d <= t1 + 1e-9) complete(1);
    return;
  }
  // Visits the passes that the window touches. With length 2 and a step from 1.5 to 4.2 these are
  // 0, 1 and 2, and Complete is queued with counts 1 and 2; pass 2 ends at 6 and isn't complete
  // yet.
  long k0 = std::max(0L, static_cast<long>(std::floor(std::max(t0, 0.0) / d)));
  const long k1 = static_cast<long>(std::floor(t1 / d + 1e-9));
  if (k1 - k0 > 1000) k0 = k1 - 1000;  // a huge step: only the latest loops report
  for (long k = k0; k <= k1; ++k) {
    fireLoop(k);
    const double end = (k + 1) * d;
    if (end > t0 && end <= t1 + 1e-9) complete(static_cast<int>(k + 1));
  }
}

// Moves the tracks in index order and delivers the events only after that, so a listener that
// changes tracks doesn't disturb the loop over them.
void AnimationState::update(double dt) {
  // Written as a negation so that NaN is turned into 0 along with negative steps.
  if (!(dt >= 0)) dt = 0;
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    // A shared copy, because tracks_[i] is replaced below while this entry is still being read.
    auto e = tracks_[i];
    if (!e) continue;
    double step = dt;
    if (!e->started) {
      e->delay -= dt;
      if (e->delay > 1e-9) continue;
      // The part of the step after the delay ran out goes to the animation: delay 0.3 and a step
      // of 0.5 leave 0.2.
      step = std::max(0.0, -e->delay);
      startEntry(*e);
    }
    advance(*e, step, true);
    // Queued entries take over once their start time comes; each pass uses one up, so a chain
    // of empty animations still ends.
    while (e->next && e->trackTime + 1e-9 >= e->next->startAt) {
      auto n = e->next;
      // Time past the start is handed on to the next entry, so the timing doesn't depend on step
      // size: with a start at 2 and a clock at 2.3 it begins with 0.3.
      const double over = std::max(0.0, e->trackTime - n->startAt);
      e->next = nullptr;
      queueEvent(makeEvent(AnimationEvent::End, static_cast<int>(i), e->animation->name));
      n->mixDuration = data_->mix(e->animation, n->animation);
      if (n->mixDuration > 0) {
        // Keeps a single level of blending, as setAnimation does, and releases the entry that was
        // fading out before.
        e->mixingFrom = nullptr;
        n->mixingFrom = e;
      }
      tracks_[i] = n;
      startEntry(*n);
      advance(*n, over, true);
      e = n;
    }
  }
  if (pending_.empty()) return;
  std::vector<AnimationEvent> out;
  // Emptied into a local list first, so the loop below isn't affected when a listener causes new
  // events. Without a listener the events are dropped.
  out.swap(pending_);
  auto fn = listener;
  if (!fn) return;
  // A listener may let go of the state: the rest of the events then reach no one.
  auto deliver = scope_.guard(std::move(fn));
  for (auto& ev : out) deliver(ev);
}

namespace {

constexpr int kBoneFields = 7;  // x, y, rotation, scaleX, scaleY, shearX, shearY

// Working copy of the values that can be blended, with kBoneFields numbers per bone and four per
// slot, indexed like the data. Attachments and draw order can't be blended and go straight to the
// Skeleton.
struct Pose {
  std::vector<double> bones;
  std::vector<double> colors;
};

// Overwrites the keyed fields and leaves the others as lower tracks set them. Values are built
// from the setup pose rather than added to p: setup rotation 30 and a key of 15 give 45 whatever
// was there before.
void applyAnimation(const TrackEntry& e, const SkeletonData& d, Pose& p, Skeleton& sk) {
  const double t = e.animationTime();
  double v[4];
  for (auto& tl : e.animation->timelines) {
    switch (tl.kind) {
      case Timeline::Rotate:
      case Timeline::Translate:
      case Timeline::Scale: {
        // The loader adds no timeline without keys, so v is filled here and the key lookups below
        // have at least one entry.
        tl.valueAt(t, v);
        const BoneData& bd = d.bones[tl.target];
        double* b = &p.bones[tl.target * kBoneFields];
        if (tl.kind == Timeline::Rotate) b[2] = bd.rotation + v[0];
        if (tl.kind == Timeline::Translate) b[0] = bd.x + v[0], b[1] = bd.y + v[1];
        if (tl.kind == Timeline::Scale) b[3] = bd.scaleX * v[0], b[4] = bd.scaleY * v[1];
        break;
      }
      case Timeline::Color:
        tl.valueAt(t, v);
        for (int k = 0; k < 4; ++k) p.colors[tl.target * 4 + k] = v[k];
        break;
      case Timeline::Attachment: {
        // Before the first key, keyAt gives -1; the first key is used then, as valueAt does for
        // numbers.
        const int k = std::max(0, tl.keyAt(t));
        Slot& s = sk.slots[tl.target];
        const std::string name = tl.names[k].value_or("");
        // The lookup runs only when the name changes; a change of skin is dealt with by setSkin.
        if (s.attachmentName != name) {
          s.attachmentName = name;
          s.attachment = name.empty() ? nullptr : sk.getAttachment(tl.target, name);
        }
        break;
      }
      case Timeline::DrawOrder: {
        const auto& order = tl.orders[std::max(0, tl.keyAt(t))];
        // An empty order is the loader's mark for the setup order.
        if (order.empty()) {
          for (std::size_t i = 0; i < sk.drawOrder.size(); ++i) sk.drawOrder[i] = static_cast<int>(i);
        } else if (order.size() == sk.drawOrder.size()) {
          sk.drawOrder = order;
        }
        break;
      }
      case Timeline::Event: break;
    }
  }
}

void applyEntry(const TrackEntry& e, const SkeletonData& d, Pose& p, Skeleton& sk) {
  if (!e.mixingFrom || e.mixDuration <= 0) {
    applyAnimation(e, d, p, sk);
    return;
  }
  // Both sides start from the same lower pose, so a bone keyed by just one of the two animations
  // fades to or from that pose.
  Pose from = p;
  // The outgoing side goes first because both write attachments and draw order directly: where
  // both key them, the incoming one wins from the start of the blend.
  applyEntry(*e.mixingFrom, d, from, sk);
  applyAnimation(e, d, p, sk);
  const double m = std::clamp(e.mixTime / e.mixDuration, 0.0, 1.0);
  for (std::size_t i = 0; i < p.bones.size(); ++i) {
    const double a = from.bones[i], b = p.bones[i];
    // Field 2 is the rotation, which is blended along the shorter way; the other fields are
    // linear, so 0 to 40 at m = 0.25 gives 10.
    p.bones[i] = i % kBoneFields == 2 ? a + shortestTurn(a, b) * m : a + (b - a) * m;
  }
  for (std::size_t i = 0; i < p.colors.size(); ++i) p.colors[i] = from.colors[i] + (p.colors[i] - from.colors[i]) * m;
}

}  // namespace

// Rebuilds the pose from the setup values and lays the started tracks over it in index order, so a
// higher track wins where both key a field. Bone values and slot colours set by hand are
// overwritten. Timelines address bones and slots by index, so the Skeleton must share the layout
// of the animations' data. Attachments and draw order that no timeline keys are left as they are.
void AnimationState::apply(Skeleton& sk) const {
  const SkeletonData& d = sk.data();
  Pose p;
  p.bones.resize(d.bones.size() * kBoneFields);
  for (std::size_t i = 0; i < d.bones.size(); ++i) {
    const BoneData& b = d.bones[i];
    double* o = &p.bones[i * kBoneFields];
    o[0] = b.x, o[1] = b.y, o[2] = b.rotation, o[3] = b.scaleX, o[4] = b.scaleY, o[5] = b.shearX, o[6] = b.shearY;
  }
  p.colors.resize(d.slots.size() * 4);
  for (std::size_t i = 0; i < d.slots.size(); ++i) {
    const Color& c = d.slots[i].color;
    p.colors[4 * i] = c.r, p.colors[4 * i + 1] = c.g, p.colors[4 * i + 2] = c.b, p.colors[4 * i + 3] = c.a;
  }
  for (auto& e : tracks_)
    if (e && e->started) applyEntry(*e, d, p, sk);
  for (std::size_t i = 0; i < sk.bones.size(); ++i) {
    Bone& b = sk.bones[i];
    const double* o = &p.bones[i * kBoneFields];
    b.x = o[0], b.y = o[1], b.rotation = o[2], b.scaleX = o[3], b.scaleY = o[4], b.shearX = o[5], b.shearY = o[6];
  }
  for (std::size_t i = 0; i < sk.slots.size(); ++i) {
    const double* c = &p.colors[4 * i];
    sk.slots[i].color = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                         static_cast<float>(c[3])};
  }
  sk.touch();
}

}  // namespace pf
