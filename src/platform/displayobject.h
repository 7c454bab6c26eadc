#pragma once
// The display tree: groups own their children; every object has a transform, an anchor,
// colours, a blend mode, an optional mask and per-object event listeners.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/basedir.h"
#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/value.h"

namespace pf {

enum class BlendMode { Normal, Add, Multiply, Screen, Clear };
BlendMode blendModeFromName(const std::string& name);  // unknown -> Normal

enum class ObjectKind { Group, Image, Rect, RoundedRect, Circle, Line, Polygon, Text, Sprite, Mesh, Emitter };

// A mask: a picture whose light parts keep and dark parts hide, with its own placement
// (relative to the masked object's origin).
// Which pixels of a mask picture count as its white area, row by row.
struct MaskCoverage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> white;
  bool covers(int px, int py) const {
    return px >= 0 && py >= 0 && px < width && py < height && white[static_cast<std::size_t>(py * width + px)] != 0;
  }
};

struct Mask {
  std::string file;
  BaseDir dir = BaseDir::Resource;
  double x = 0, y = 0, xScale = 1, yScale = 1;
  // When given, the masked object takes touches only over the mask's white area.
  std::shared_ptr<const MaskCoverage> coverage;
  // Whether a point of the masked object's own space lies on the white area (true without a
  // coverage: the mask then only shapes what is drawn).
  bool letsThrough(double lx, double ly) const;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(ObjectKind kind) : kind_(kind) { made_.fetch_add(1, std::memory_order_relaxed); }
  virtual ~DisplayObject();
  // How many objects have been made so far: the renderer looks for new pictures to load only
  // when this has moved since its last frame.
  static std::uint64_t made() { return made_.load(std::memory_order_relaxed); }
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  ObjectKind kind() const { return kind_; }
  std::string name;  // free text for diagnostics and tests

  // Transform and appearance, read each frame by the renderer.
  double x = 0, y = 0, xScale = 1, yScale = 1, rotation = 0;  // rotation in degrees
  double alpha = 1;
  bool isVisible = true;
  double anchorX = 0.5, anchorY = 0.5;
  bool isHitTestable = false;  // take hits while invisible or at alpha 0
  BlendMode blendMode = BlendMode::Normal;
  Color fill;    // fill colour; on images and sprites a tint multiplied into the picture
  Color stroke;  // outline colour
  double strokeWidth = 0;
  std::shared_ptr<Mask> mask;

  // Size of the object's own geometry (before its scale). Groups report their children's bounds.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setWidth(double w) { width_ = w; }
  virtual void setHeight(double h) { height_ = h; }
  void setSize(double w, double h) { setWidth(w); setHeight(h); }

  Group* parent() const { return parent_; }
  // Detaches from the parent and destroys this object and all its children: listeners,
  // tweens, timers and focus that belong to them are dropped.
  void removeSelf();
  bool isDestroyed() const { return destroyed_; }

  // Listeners: several on one event run in the order added. Safe to add/remove during dispatch.
  ListenerId addEventListener(const std::string& event, Listener fn);
  void removeEventListener(ListenerId id);
  void removeEventListeners(const std::string& event);
  void removeAllEventListeners();
  bool hasEventListener(const std::string& event) const;
  // Runs the listeners for e.name in order until one returns true; returns whether one did.
  // A destroyed object hears nothing more, except "finalize", dispatched to it once as it is
  // destroyed (after its children).
  bool dispatchEvent(Event& e);

  // Geometry. Local geometry is the object's own shape relative to its origin (anchor applied).
  virtual Bounds localBounds() const;
  Affine localTransform() const;    // translate(x,y) * rotate * scale
  Affine contentTransform() const;  // from this object's local space to content (stage) space
  Bounds contentBounds() const;
  Point localToContent(double lx, double ly) const;
  Point contentToLocal(double cx, double cy) const;
  // Whether a content-space point lies on the object's own shape (not children).
  virtual bool hitTestLocal(double lx, double ly) const;

  // Generic numeric properties for tweens: "x", "y", "xScale", "yScale", "rotation", "alpha",
  // "width", "height", "strokeWidth" and per kind extras (an image's "x1".."y4" corner offsets).
  virtual bool getProperty(const std::string& prop, double& out) const;
  virtual bool setProperty(const std::string& prop, double v);

  // Free-form per-object data for app code (like custom fields on an engine object).
  Record data;

 protected:
  virtual void onDestroy() {}
  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  void destroyTree();
  static inline std::atomic<std::uint64_t> made_{0};
  ObjectKind kind_;
  Group* parent_ = nullptr;
  bool destroyed_ = false;
  struct ListenerEntry {
    ListenerId id;
    std::string event;
    std::shared_ptr<Listener> fn;  // null once removed, until swept
  };
  const ListenerEntry* findListener(ListenerId id) const;
  bool runListeners(Event& e);
  std::vector<ListenerEntry> listeners_;  // sorted by id
  std::size_t clearedListeners_ = 0;
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(ObjectKind::Group) {}
  // When true the anchor applies to the children's bounds (recomputed as they change);
  // otherwise the group's origin is simply its (x, y).
  bool anchorChildren = false;
  // When set, children are drawn and take hits only inside this rectangle of the group's own
  // space (scroll views). Axis-aligned on the screen: a rotated group clips to its bounding box.
  std::optional<Bounds> clip;
  // When true the children are drawn into a picture of their own first and that picture is laid
  // over what lies behind: a child drawn with BlendMode::Clear empties the group's own pixels
  // (a drawing layer's eraser shows the picture behind it), not the screen's.
  bool isolated = false;

  // Inserts at the end (top) or at a 0-based index. An object already in a group is moved;
  // with keepPosition its on-screen position is kept.
  void insert(ObjectPtr child, bool keepPosition = false);
  void insertAt(std::size_t index, ObjectPtr child, bool keepPosition = false);
  // Detaches without destroying; returns the child.
  ObjectPtr remove(DisplayObject* child);
  ObjectPtr removeAt(std::size_t index);
  void removeAllChildren();  // destroys every child
  void toFront(DisplayObject* child);
  void toBack(DisplayObject* child);
  std::size_t numChildren() const { return children_.size(); }
  ObjectPtr childAt(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<ObjectPtr>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;

  double width() const override { return localBounds().width(); }
  double height() const override { return localBounds().height(); }
  void setWidth(double) override {}
  void setHeight(double) override {}
  Bounds localBounds() const override;  // union of children's bounds in this group's space
  bool hitTestLocal(double, double) const override { return false; }
  // Offset applied to children so that the anchor lands on the origin (anchorChildren only).
  Point childOffset() const;

 protected:
  void onDestroy() override;

 private:
  std::vector<ObjectPtr> children_;
};

class Image : public DisplayObject {
 public:
  Image() : DisplayObject(ObjectKind::Image) {}
  std::string file;  // as given
  BaseDir dir = BaseDir::Resource;
  std::string path;  // resolved full path
  int naturalWidth = 0, naturalHeight = 0;
  // Four-corner distortion offsets: 1 top-left, 2 bottom-left, 3 bottom-right, 4 top-right.
  double cx[4] = {0, 0, 0, 0}, cy[4] = {0, 0, 0, 0};
  // An image object made from a capture holds its pixels in memory (RGBA, premultiplied no).
  std::shared_ptr<std::vector<std::uint8_t>> pixels;
  int pixelsWidth = 0, pixelsHeight = 0;
  std::uint64_t pixelsVersion = 0;
  bool getProperty(const std::string& prop, double& out) const override;
  bool setProperty(const std::string& prop, double v) override;
};

class Rect : public DisplayObject {
 public:
  Rect() : DisplayObject(ObjectKind::Rect) {}
};

class RoundedRect : public DisplayObject {
 public:
  RoundedRect() : DisplayObject(ObjectKind::RoundedRect) {}
  double cornerRadius = 0;
};

class Circle : public DisplayObject {
 public:
  Circle() : DisplayObject(ObjectKind::Circle) {}
  double radius() const { return width_ / 2; }
  void setRadius(double r) { width_ = height_ = 2 * r; }
  bool hitTestLocal(double lx, double ly) const override;
};

// A polyline through points given in the line's own space; drawn with strokeWidth and stroke.
class Line : public DisplayObject {
 public:
  Line() : DisplayObject(ObjectKind::Line) { strokeWidth = 1; anchorX = anchorY = 0; }
  std::vector<Point> points;
  void append(double px, double py) { points.push_back({px, py}); }
  Bounds localBounds() const override;
};

// A filled polygon; vertices are centred on their bounds (like a rectangle's corners).
class Polygon : public DisplayObject {
 public:
  Polygon() : DisplayObject(ObjectKind::Polygon) {}
  void setVertices(std::vector<Point> v);
  const std::vector<Point>& vertices() const { return vertices_; }  // as given
  Point vertexCentre() const { return centre_; }
  bool hitTestLocal(double lx, double ly) const override;

 private:
  std::vector<Point> vertices_;
  Point centre_;
};

// Factories (make the object, optionally insert into a parent).
GroupPtr newGroup(Group* parent = nullptr);
std::shared_ptr<Rect> newRect(Group* parent, double x, double y, double w, double h);
std::shared_ptr<RoundedRect> newRoundedRect(Group* parent, double x, double y, double w, double h, double radius);
std::shared_ptr<Circle> newCircle(Group* parent, double x, double y, double radius);
std::shared_ptr<Line> newLine(Group* parent, std::vector<Point> points);
std::shared_ptr<Polygon> newPolygon(Group* parent, double x, double y, std::vector<Point> vertices);
// Image at its natural size (w, h <= 0) or at the given display size; null when the file
// cannot be read (a diagnostic is printed).
std::shared_ptr<Image> newImage(Group* parent, const std::string& file, BaseDir dir, double w = 0, double h = 0);

}  // namespace pf
