#pragma once
// "core.booksystem.scenes.simplebuckets": a row of buckets, each showing a number. The child
// pulls objects out of a source and drops them into the buckets, and may take them out again;
// every bucket holding its number shows the game popup, after which new numbers follow.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenes/scenegame.h"
#include "platform/drag.h"
#include "platform/geometry.h"

namespace nolu {

class SimpleBucketsScene : public SceneGame {
 public:
  static constexpr const char* kName = "core.booksystem.scenes.simplebuckets";
  static constexpr const char* kTag = "simplebuckets";
  static constexpr const char* kItemId = "creatorObj";
  static constexpr double kGlideMs = 300;

  struct Object {
    std::unique_ptr<ImageItem> item;
    pf::DragPtr drag;  // taken by the finger of the source or bucket it comes from
  };
  struct Bucket {
    std::unique_ptr<ImageItem> item;
    int number = 0;
    std::vector<Object*> objects;  // in the order they came
    double x = 0, y = 0;
  };
  struct NumberImage {
    std::unique_ptr<ImageItem> item;
    double dx = 0, dy = 0;  // from the centre of the bucket that shows it
  };

  int maxNumber() const { return max_; }
  const std::vector<std::unique_ptr<Bucket>>& buckets() const { return buckets_; }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  const std::vector<NumberImage>& numbers() const { return numbers_; }
  const std::vector<pf::Point>& itemPositions() const { return positions_; }
  ImageItem* source() const { return source_.get(); }
  bool inputLocked() const { return locked_; }

 protected:
  void readGame(const XmlNodePtr& sceneXML) override;
  void newGame() override;
  void stopGame() override;
  void destroyGame() override;

 private:
  bool onSourceTouch(pf::Event& e);
  bool onBucketTouch(Bucket& bucket, pf::Event& e);
  Object& makeObject(double x, double y);
  void follow(Object& object, const pf::Event& e);
  void grab(Object& object, const pf::Event& e);
  void drop(Object& object);
  // True when every bucket holds its number (the popup is then shown).
  bool evaluate();
  void removeObject(Object* object);
  void clearGame();

  int max_ = 10;
  int bucketCount_ = 0;
  double startLeft_ = 0, startTop_ = 0, xOffset_ = 0, yOffset_ = 0;
  XmlNodePtr objectXML_, dropAreaXML_;
  std::unique_ptr<ImageItem> source_;
  std::vector<NumberImage> numbers_;
  std::vector<pf::Point> positions_;
  std::vector<std::unique_ptr<Bucket>> buckets_;
  std::vector<std::unique_ptr<Object>> objects_;
  bool locked_ = true;
};

}  // namespace nolu
