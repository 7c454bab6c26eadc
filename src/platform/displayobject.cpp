/*
 * Implements the display tree: event listeners, destruction, conversion between an object's own
 * space and the stage, child lists, bounds, hit tests and the factories. Groups hold children by
 * shared pointer and each child holds a raw pointer to its parent, which insertAt sets and
 * removeAt and removeAllChildren clear. Positions are resolved upwards: contentTransform starts
 * from the object's localTransform and applies each ancestor's childOffset and localTransform in
 * turn. Destruction runs downwards, from removeSelf through destroyTree to Group::onDestroy, and a
 * destroyed object can neither be inserted nor take children again.
 */
#include "platform/displayobject.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/log.h"

namespace pf {

namespace {

// Shared by all objects and starting at 1, so that 0 can stand for "no listener". Because ids only
// rise, appending keeps each listeners_ sorted, which findListener relies on.
std::atomic<ListenerId> g_nextListener{1};

constexpr double kPi = 3.14159265358979323846;

Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }

Bounds transformBounds(const Affine& m, const Bounds& b) {
  Bounds out;
  if (b.empty) return out;
  // Any corner can become the extreme one under rotation, so all four are mapped. A box 0..2 by
  // 0..1 turned by 90 degrees becomes -1..0 by 0..2.
  const Point p[4] = {m.apply(b.xMin, b.yMin), m.apply(b.xMax, b.yMin), m.apply(b.xMin, b.yMax),
                      m.apply(b.xMax, b.yMax)};
  for (auto& q : p) out.add(q.x, q.y);
  return out;
}

// Children's bounds in the group's space before any anchor offset.
Bounds rawChildBounds(const Group& g) {
  Bounds b;
  // For a nested group localBounds comes back here, so one call walks the whole subtree; nothing
  // is cached.
  for (auto& c : g.children()) b.add(transformBounds(c->localTransform(), c->localBounds()));
  return b;
}

// Climbs from `of` to the root. insertAt asks this first, since a cycle of parents would make this
// loop and contentTransform endless.
bool isAncestorOrSelf(const DisplayObject* candidate, const DisplayObject* of) {
  for (const DisplayObject* p = of; p; p = p->parent())
    if (p == candidate) return true;
  return false;
}

}  // namespace

BlendMode blendModeFromName(const std::string& name) {
  if (name == "add") return BlendMode::Add;
  if (name == "multiply") return BlendMode::Multiply;
  if (name == "screen") return BlendMode::Screen;
  if (name == "clear" || name == "dstOut") return BlendMode::Clear;
  return BlendMode::Normal;
}

// ---------------------------------------------------------------- DisplayObject

DisplayObject::~DisplayObject() = default;

void DisplayObject::removeSelf() {
  auto keep = weak_from_this().lock();  // survive our parent letting go
  // The pointer returned by remove dies at the end of this statement and may be the last one
  // besides `keep`. Detaching first also means that "finalize" listeners find no parent.
  if (parent_) parent_->remove(this);
  destroyTree();
}

void DisplayObject::destroyTree() {
  if (destroyed_) return;
  // Set before anything else runs, so a listener that calls removeSelf again returns at once from
  // the check above, and insertAt refuses new children from here on.
  destroyed_ = true;
  // Children go first, so their "finalize" is heard before this object's own.
  onDestroy();
  if (hasEventListener("finalize")) {
    // Whoever holds on to the object hears that it goes, once, before its listeners are dropped.
    Event e;
    e.name = "finalize";
    // Called directly because dispatchEvent refuses every event once destroyed_ is set.
    runListeners(e);
  }
  listeners_.clear();
  clearedListeners_ = 0;
  if (hasEngine()) engine().objectDestroyed(this);
}

ListenerId DisplayObject::addEventListener(const std::string& event, Listener fn) {
  // An empty function is not stored. The 0 returned is harmless to pass to removeEventListener, as
  // no entry has that id.
  if (!fn) return 0;
  ListenerId id = g_nextListener++;
  listeners_.push_back({id, event, std::make_shared<Listener>(std::move(fn))});
  return id;
}

// Ids only grow, so the list stays sorted by id: removal finds its entry by binary search and
// only clears it, and the cleared entries are swept once they are half the list. Thousands of
// listeners on one object then come and go in n log n, not n squared.
const DisplayObject::ListenerEntry* DisplayObject::findListener(ListenerId id) const {
  auto it = std::lower_bound(listeners_.begin(), listeners_.end(), id,
                             [](const ListenerEntry& e, ListenerId v) { return e.id < v; });
  // A cleared entry counts as not found, so this also tells runListeners whether a listener is
  // still registered.
  return it != listeners_.end() && it->id == id && it->fn ? &*it : nullptr;
}

void DisplayObject::removeEventListener(ListenerId id) {
  auto* e = const_cast<ListenerEntry*>(findListener(id));
  if (!e) return;
  e->fn.reset();
  // With 4 entries the first two removals only clear (2 * 2 is not above 4); the third makes 6 > 4
  // and sweeps.
  if (++clearedListeners_ * 2 > listeners_.size()) {
    std::erase_if(listeners_, [](const ListenerEntry& l) { return !l.fn; });
    clearedListeners_ = 0;
  }
}

void DisplayObject::removeEventListeners(const std::string& event) {
  // Cleared entries are swept along with the matching ones, hence the counter goes back to zero.
  std::erase_if(listeners_, [&](const ListenerEntry& e) { return !e.fn || e.event == event; });
  clearedListeners_ = 0;
}

void DisplayObject::removeAllEventListeners() {
  listeners_.clear();
  clearedListeners_ = 0;
}

bool DisplayObject::hasEventListener(const std::string& event) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](const ListenerEntry& e) { return e.fn && e.event == event; });
}

bool DisplayObject::dispatchEvent(Event& e) {
  if (destroyed_) return false;
  return runListeners(e);
}

bool DisplayObject::runListeners(Event& e) {
  // During "finalize" destroyed_ is already true. Remembering that here lets the loop tell it
  // apart from a listener destroying the object midway.
  const bool finalizing = destroyed_;
  // Snapshot: listeners added meanwhile wait for the next event; removed ones are skipped.
  std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> run;
  for (auto& l : listeners_)
    if (l.fn && l.event == e.name) run.emplace_back(l.id, l.fn);
  if (run.empty()) return false;
  // A listener may drop the last outside pointer to this object; `keep` holds it until the loop is
  // done.
  auto keep = weak_from_this().lock();
  if (!e.target && keep) e.target = keep;
  for (auto& [id, fn] : run) {
    if (destroyed_ && !finalizing) return true;  // a listener destroyed us: nothing more runs on this object
    // The snapshot still owns the function of a listener removed earlier in this run, so
    // registration has to be looked up again.
    if (!findListener(id)) continue;
    if ((*fn)(e)) return true;
  }
  return false;
}

Bounds DisplayObject::localBounds() const {
  const double w = width(), h = height();
  Bounds b;
  // The origin lies at the anchor's fraction of the size: a width of 100 spans -50..50 at anchorX
  // 0.5 and 0..100 at anchorX 0.
  b.add(-anchorX * w, -anchorY * h);
  b.add((1 - anchorX) * w, (1 - anchorY) * h);
  return b;
}

Affine DisplayObject::localTransform() const {
  const double r = rotation * kPi / 180.0;
  const double cs = std::cos(r), sn = std::sin(r);
  // Scale is applied first, then rotation, then position: with xScale 2 and rotation 90, local (1,
  // 0) lands 2 below the object's (x, y) in y. The anchor is not in this matrix; localBounds
  // accounts for it.
  return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  for (const Group* p = parent_; p; p = p->parent()) {
    const Point off = p->childOffset();
    // The offset moves the child within the parent's space, so it must be applied before the
    // parent's own scale and rotation.
    m = p->localTransform() * (translate(off.x, off.y) * m);
  }
  return m;
}

Bounds DisplayObject::contentBounds() const { return transformBounds(contentTransform(), localBounds()); }

Point DisplayObject::localToContent(double lx, double ly) const { return contentTransform().apply(lx, ly); }

Point DisplayObject::contentToLocal(double cx, double cy) const {
  return contentTransform().inverse().apply(cx, cy);
}

bool DisplayObject::hitTestLocal(double lx, double ly) const { return localBounds().contains(lx, ly); }

bool Mask::letsThrough(double lx, double ly) const {
  if (!coverage) return true;
  // A zero scale would divide by zero below; a mask without area lets nothing through.
  if (coverage->width <= 0 || coverage->height <= 0 || xScale == 0 || yScale == 0) return false;
  // The picture lies centred on (x, y) at its pixel size times its scale, as it is drawn.
  const double px = (lx - x) / xScale + coverage->width / 2.0, py = (ly - y) / yScale + coverage->height / 2.0;
  // Floor, not a plain cast, because a cast turns -0.5 into pixel 0 and would accept points just
  // outside the left or top edge; -1 is rejected by covers.
  return coverage->covers(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
}

bool DisplayObject::getProperty(const std::string& p, double& out) const {
  if (p == pf::prop::x) out = x;
  else if (p == pf::prop::y) out = y;
  else if (p == pf::prop::xScale) out = xScale;
  else if (p == pf::prop::yScale) out = yScale;
  else if (p == pf::prop::rotation) out = rotation;
  else if (p == pf::prop::alpha) out = alpha;
  else if (p == pf::prop::width) out = width();
  else if (p == pf::prop::height) out = height();
  else if (p == pf::prop::strokeWidth) out = strokeWidth;
  else if (p == pf::prop::anchorX) out = anchorX;
  else if (p == pf::prop::anchorY) out = anchorY;
  else return false;
  return true;
}

bool DisplayObject::setProperty(const std::string& p, double v) {
  // Width and height go through the virtual setters, so a group returns true for them and ignores
  // the value. Alpha is the one value clamped, which keeps an overshooting tween within 0..1.
  if (p == pf::prop::x) x = v;
  else if (p == pf::prop::y) y = v;
  else if (p == pf::prop::xScale) xScale = v;
  else if (p == pf::prop::yScale) yScale = v;
  else if (p == pf::prop::rotation) rotation = v;
  else if (p == pf::prop::alpha) alpha = std::clamp(v, 0.0, 1.0);
  else if (p == pf::prop::width) setWidth(v);
  else if (p == pf::prop::height) setHeight(v);
  else if (p == pf::prop::strokeWidth) strokeWidth = v;
  else if (p == pf::prop::anchorX) anchorX = v;
  else if (p == pf::prop::anchorY) anchorY = v;
  else return false;
  return true;
}

// ---------------------------------------------------------------- Group

void Group::insert(ObjectPtr child, bool keepPosition) { insertAt(children_.size(), std::move(child), keepPosition); }

void Group::insertAt(std::size_t index, ObjectPtr child, bool keepPosition) {
  if (!child) return;
  if (child->isDestroyed() || isDestroyed()) {
    print("Warning: insert of a removed display object ignored");
    return;
  }
  if (isAncestorOrSelf(child.get(), this)) {
    print("Warning: a group cannot be inserted into itself or its own children");
    return;
  }
  Point screen{};
  // Only the position of the child's origin is recorded; its scale and rotation are left as they
  // are. A child without a parent is taken to have stage coordinates already.
  if (keepPosition) screen = child->parent() ? child->localToContent(0, 0) : Point{child->x, child->y};
  if (Group* old = child->parent()) {
    const int at = old->indexOf(child.get());
    // Removing the child shifts later siblings down by one. Moving A to index 2 in [A, B, C]
    // becomes index 1 after removal and gives [B, A, C], with A still just before C.
    if (old == this && at >= 0 && static_cast<std::size_t>(at) < index) --index;
    old->remove(child.get());
  }
  // An index past the end appends.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->parent_ = this;
  if (keepPosition) {
    const Point off = childOffset();
    // Undoes what contentTransform applies above the child: this group's content transform with
    // the child offset inside it.
    const Point l = (contentTransform() * translate(off.x, off.y)).inverse().apply(screen.x, screen.y);
    child->x = l.x;
    child->y = l.y;
  }
}

ObjectPtr Group::remove(DisplayObject* child) {
  const int i = indexOf(child);
  if (i < 0) return nullptr;
  return removeAt(static_cast<std::size_t>(i));
}

ObjectPtr Group::removeAt(std::size_t index) {
  if (index >= children_.size()) return nullptr;
  // Copied before the erase, since the list may hold the only pointer to the child.
  ObjectPtr c = children_[index];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  c->parent_ = nullptr;
  return c;
}

void Group::removeAllChildren() {
  std::vector<ObjectPtr> kids;
  // "finalize" listeners may change this group's child list, so the loop runs over a list of its
  // own while the group already reads as empty.
  kids.swap(children_);
  for (auto& c : kids) {
    c->parent_ = nullptr;
    c->destroyTree();
  }
}

void Group::toFront(DisplayObject* child) {
  const int i = indexOf(child);
  if (i < 0) return;
  ObjectPtr c = children_[i];
  // Only the order changes: parent_ stays set and no events are sent. The local copy keeps the
  // child alive between erase and push_back.
  children_.erase(children_.begin() + i);
  children_.push_back(c);
}

void Group::toBack(DisplayObject* child) {
  const int i = indexOf(child);
  if (i < 0) return;
  ObjectPtr c = children_[i];
  children_.erase(children_.begin() + i);
  children_.insert(children_.begin(), c);
}

int Group::indexOf(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

Bounds Group::localBounds() const {
  // The children's bounds once: the anchor offset comes from the same box, so that nested
  // groups cost their tree's size, not twice as much at every level.
  Bounds b = rawChildBounds(*this);
  if (anchorChildren && !b.empty) {
    // Children spanning 10..30 with anchorX 0.5 give ox = -(10 + 10) = -20, so the group reports
    // -10..10.
    const double ox = -(b.xMin + anchorX * b.width()), oy = -(b.yMin + anchorY * b.height());
    b.xMin += ox, b.xMax += ox, b.yMin += oy, b.yMax += oy;
  }
  return b;
}

Point Group::childOffset() const {
  if (!anchorChildren) return {};
  const Bounds b = rawChildBounds(*this);
  if (b.empty) return {};
  // Must stay the same formula as in localBounds, or contentTransform would place the children
  // away from the box the group reports.
  return {-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height())};
}

void Group::onDestroy() { removeAllChildren(); }

// ---------------------------------------------------------------- leaves

bool Image::getProperty(const std::string& p, double& out) const {
  if (p.size() == 2 && (p[0] == 'x' || p[0] == 'y') && p[1] >= '1' && p[1] <= '4') {
    // The digits '1' to '4' select entries 0 to 3, so "y3" reads cy[2]. A bare "x" or "y" has
    // length 1 and falls through to the object's position.
    out = p[0] == 'x' ? cx[p[1] - '1'] : cy[p[1] - '1'];
    return true;
  }
  return DisplayObject::getProperty(p, out);
}

bool Image::setProperty(const std::string& p, double v) {
  if (p.size() == 2 && (p[0] == 'x' || p[0] == 'y') && p[1] >= '1' && p[1] <= '4') {
    (p[0] == 'x' ? cx : cy)[p[1] - '1'] = v;
    return true;
  }
  return DisplayObject::setProperty(p, v);
}

bool Circle::hitTestLocal(double lx, double ly) const {
  const double r = radius();
  // The centre sits at the origin only for anchor 0.5; with radius 10 and anchorX 0 it lies at x =
  // 10.
  const double ox = (0.5 - anchorX) * width_, oy = (0.5 - anchorY) * height_;
  const double dx = lx - ox, dy = ly - oy;
  return dx * dx + dy * dy <= r * r;
}

Bounds Line::localBounds() const {
  Bounds b;
  for (auto& p : points) b.add(p.x, p.y);
  if (b.empty) return b;
  const double w = b.width(), h = b.height();
  // The anchor moves the shape like a rectangle's: 0 keeps the points where they are.
  const double dx = -anchorX * w, dy = -anchorY * h;
  b.xMin += dx, b.xMax += dx, b.yMin += dy, b.yMax += dy;
  // The stroke is added after the anchor shift, so its thickness does not move the shape: points
  // 0..100 with anchorX 0.5 and strokeWidth 4 give -52..52.
  const double pad = strokeWidth / 2;
  b.xMin -= pad, b.yMin -= pad, b.xMax += pad, b.yMax += pad;
  return b;
}

void Polygon::setVertices(std::vector<Point> v) {
  vertices_ = std::move(v);
  Bounds b;
  for (auto& p : vertices_) b.add(p.x, p.y);
  // The middle of the bounding box, not the centroid: (0,0), (10,0), (0,6) give (5, 3).
  centre_ = b.empty ? Point{} : Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  width_ = b.width();
  height_ = b.height();
}

bool Polygon::hitTestLocal(double lx, double ly) const {
  if (vertices_.size() < 3) return false;
  // Back to the vertices' own space: the shape is centred like a rectangle of its bounds.
  const double vx = lx + centre_.x + (anchorX - 0.5) * width_;
  const double vy = ly + centre_.y + (anchorY - 0.5) * height_;
  bool inside = false;
  // j trails i and starts at the last vertex, so the closing edge is tested too.
  for (std::size_t i = 0, j = vertices_.size() - 1; i < vertices_.size(); j = i++) {
    const Point& a = vertices_[i];
    const Point& b = vertices_[j];
    // Even-odd rule: each edge crossed to the right of the point flips the result. Comparing both
    // ends with the same strict > counts a shared vertex once and skips horizontal edges, so b.y -
    // a.y is never zero here.
    if ((a.y > vy) != (b.y > vy) && vx < (b.x - a.x) * (vy - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// ---------------------------------------------------------------- factories

GroupPtr newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  // A destroyed parent refuses the insert, and the new group is then returned without a parent.
  // The other factories behave alike.
  if (parent) parent->insert(g);
  return g;
}

std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h) {
  auto r = std::make_shared<Rect>();
  r->x = x, r->y = y;
  r->setSize(w, h);
  if (parent) parent->insert(r);
  return r;
}

std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius) {
  auto r = std::make_shared<RoundedRect>();
  r->x = x, r->y = y;
  r->setSize(w, h);
  r->cornerRadius = radius;
  if (parent) parent->insert(r);
  return r;
}

std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double radius) {
  auto c = std::make_shared<Circle>();
  c->x = x, c->y = y;
  c->setRadius(radius);
  if (parent) parent->insert(c);
  return c;
}

std::shared_ptr<Line> newLine(Group* parent, std::vector<Point> points) {
  auto l = std::make_shared<Line>();
  // x and y stay 0 and a Line's anchor defaults to 0, so the points read directly as coordinates
  // in the parent.
  l->points = std::move(points);
  if (parent) parent->insert(l);
  return l;
}

std::shared_ptr<Polygon> newPolygon(Group* parent, double x, double y, std::vector<Point> vertices) {
  auto p = std::make_shared<Polygon>();
  p->x = x, p->y = y;
  p->setVertices(std::move(vertices));
  if (parent) parent->insert(p);
  return p;
}

namespace {
// The resource folder never changes during a run, so a picture's size is read from disk once.
ImageSize cachedResourceImageSize(const std::string& path) {
  static std::unordered_map<std::string, ImageSize> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  ImageSize sz = readImageSize(path);
  // Failed reads are not remembered, so a later call tries the file again.
  if (sz.width > 0 && sz.height > 0) cache.emplace(path, sz);
  return sz;
}
}  // namespace

std::shared_ptr<Image> newImage(Group* parent, const std::string& file, BaseDir dir, double w, double h) {
  const auto safe = engine().storage().safePath(file, dir);
  if (!safe) return nullptr;
  const std::string& path = *safe;
  const ImageSize sz = dir == BaseDir::Resource ? cachedResourceImageSize(path) : readImageSize(path);
  if (sz.width <= 0 || sz.height <= 0) {
    print("WARNING: Failed to find image '" + file + "'");
    return nullptr;
  }
  auto img = std::make_shared<Image>();
  img->file = file;
  img->dir = dir;
  img->path = path;
  img->naturalWidth = sz.width;
  img->naturalHeight = sz.height;
  // Each side falls back on its own: w = 100 and h = 0 for a 64 by 32 picture gives 100 by 32,
  // without keeping the proportions.
  img->setSize(w > 0 ? w : sz.width, h > 0 ? h : sz.height);
  if (parent) parent->insert(img);
  return img;
}

}  // namespace pf
