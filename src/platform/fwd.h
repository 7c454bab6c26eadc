#pragma once
// The engine's types and ids by name only, for headers that pass them around: a file that
// makes, draws or reads into one of them includes that type's own header.
#include <cstdint>
#include <functional>
#include <memory>

namespace pf {

class DisplayObject;
class Group;
class Image;
class Rect;
class RoundedRect;
class Circle;
class Line;
class Polygon;
class Text;
class TextField;
class Sprite;
class Mesh;
class DashedOutline;
enum class BlendMode;
using ObjectPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

struct Event;
using Listener = std::function<bool(Event&)>;  // true consumes the event
using ListenerId = std::uint64_t;
using TimerId = std::uint64_t;
using TweenId = std::uint64_t;
struct TimerEvent;
struct TweenSpec;

class Value;
class Engine;
class Scene;
class SceneManager;
struct SceneOptions;
class Storage;
class AudioSystem;
class Http;

}  // namespace pf
