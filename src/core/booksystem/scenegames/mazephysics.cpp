/*
 * Simulates the ball in a Box2D world whose lengths are picture units divided by kUnitsPerMeter;
 * positions and velocities are converted on the way in and out, gravity is not. advance cuts
 * elapsed time into fixed steps, and step runs the world while the contact listener merely counts.
 * onGoal is called after that, once the world is unlocked and bodies may be changed.
 */
#include "core/booksystem/scenegames/mazephysics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

namespace nolu::mazephysics {

namespace {

constexpr double kGravityOfOneG = 9.8;

// 60 picture units become 2 world units. Velocities use the same conversion, as seconds are the
// same on both sides.
b2Vec2 toWorld(double x, double y) {
  return {static_cast<float>(x / MazeWorld::kUnitsPerMeter), static_cast<float>(y / MazeWorld::kUnitsPerMeter)};
}

b2Body* staticBox(b2World& world, const Box& box) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = toWorld(box.x, box.y);
  def.angle = static_cast<float>(box.rotation * std::numbers::pi / 180);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape shape;
  const b2Vec2 half = toWorld(box.width / 2, box.height / 2);
  // SetAsBox takes half sizes: a wall 12 thick gives 6 / 30 = 0.2. The lower limit keeps a wall of
  // zero thickness from becoming a polygon without area.
  shape.SetAsBox(std::max(half.x, b2_linearSlop), std::max(half.y, b2_linearSlop));
  body->CreateFixture(&shape, 0.0f);
  return body;
}

}  // namespace

// The axes are swapped and the sign depends on the orientation: a reading of x 0.5, y 0 gives (0,
// 4.9) in left landscape and (0, -4.9) otherwise.
pf::Point gravityFromTilt(double xGravity, double yGravity, bool leftLandscape) {
  const double g = leftLandscape ? kGravityOfOneG : -kGravityOfOneG;
  return {g * yGravity, g * xGravity};
}

// Remembers a ball-goal contact during a step; the game hears of it once the step is over, when
// the world may be changed again.
class MazeWorld::Contacts : public b2ContactListener {
 public:
  explicit Contacts(MazeWorld& w) : world_(w) {}
  // Box2D hands over the two fixtures in no promised order, so both are compared. The world is
  // locked during this call, which is why it only counts.
  void BeginContact(b2Contact* contact) override {
    const b2Body* a = contact->GetFixtureA()->GetBody();
    const b2Body* b = contact->GetFixtureB()->GetBody();
    const bool ball = a == world_.ball_ || b == world_.ball_;
    const bool goal = world_.goal_ && (a == world_.goal_ || b == world_.goal_);
    if (ball && goal) ++began;
  }
  int began = 0;

 private:
  MazeWorld& world_;
};

MazeWorld::MazeWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), contacts_(std::make_unique<Contacts>(*this)) {
  world_->SetContactListener(contacts_.get());
  world_->SetContinuousPhysics(true);
}

MazeWorld::~MazeWorld() {
  // The world destroys its bodies; it must not call the listener meanwhile.
  world_->SetContactListener(nullptr);
  world_.reset();
}

void MazeWorld::addWall(const Box& wall) {
  staticBox(*world_, wall);
  ++walls_;
}

void MazeWorld::setGoal(const Box& goal) {
  // There is one goal at a time, and a second call replaces it. Box2D destroys bodies only outside
  // a step, so this must not be called from a contact callback; onGoal is late enough.
  if (goal_) world_->DestroyBody(goal_);
  goal_ = staticBox(*world_, goal);
}

void MazeWorld::setBall(pf::Point centre, double radius) {
  if (ball_) world_->DestroyBody(ball_);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = toWorld(centre.x, centre.y);
  def.bullet = true;
  def.allowSleep = false;  // it must answer every change of gravity, even after resting
  ball_ = world_->CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = static_cast<float>(radius / kUnitsPerMeter);
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = static_cast<float>(kBallDensity);
  fixture.friction = static_cast<float>(kBallFriction);
  fixture.restitution = static_cast<float>(kBallBounce);
  ball_->CreateFixture(&fixture);
}

void MazeWorld::setGravity(pf::Point g) {
  // A reading that is not finite leaves the previous gravity in force, since one NaN would spread
  // into the ball's position for good.
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  world_->SetGravity(b2Vec2(static_cast<float>(g.x), static_cast<float>(g.y)));
}

pf::Point MazeWorld::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void MazeWorld::step() {
  // The count starts afresh with each step, and however many contacts it reaches, onGoal is called
  // once for that step.
  contacts_->began = 0;
  world_->Step(static_cast<float>(kStepSeconds), kVelocityIterations, kPositionIterations);
  if (contacts_->began > 0 && onGoal) {
    auto callback = onGoal;  // the listener may replace or drop it
    callback();
  }
}

void MazeWorld::advance(double ms) {
  if (paused_ || !(ms > 0)) return;
  const double stepMs = kStepSeconds * 1000;
  // Time that does not fill a step is carried over to the next call. The total is capped at 8
  // steps, about 133 ms, so the rest of a 500 ms stall is dropped.
  pendingMs_ = std::min(pendingMs_ + ms, stepMs * kMaxStepsPerAdvance);
  // The small tolerance keeps rounding from losing a step: a frame of 1000 / 30 ms must yield two.
  // The pause is tested before each step because onGoal may pause the world midway.
  while (pendingMs_ + 1e-9 >= stepMs && !paused_) {
    pendingMs_ -= stepMs;
    step();
  }
}

pf::Point MazeWorld::ballPosition() const {
  if (!ball_) return {};
  const b2Vec2 p = ball_->GetPosition();
  return {p.x * kUnitsPerMeter, p.y * kUnitsPerMeter};
}

pf::Point MazeWorld::ballVelocity() const {
  if (!ball_) return {};
  const b2Vec2 v = ball_->GetLinearVelocity();
  return {v.x * kUnitsPerMeter, v.y * kUnitsPerMeter};
}

void MazeWorld::setBallVelocity(pf::Point v) {
  if (ball_ && std::isfinite(v.x) && std::isfinite(v.y)) ball_->SetLinearVelocity(toWorld(v.x, v.y));
}

double MazeWorld::ballRotation() const { return ball_ ? ball_->GetAngle() * 180 / std::numbers::pi : 0; }

}  // namespace nolu::mazephysics
