#pragma once
// "core.booksystem.scenes.simplebuckets": a row of buckets, each showing a number. The child
// pulls objects out of a source and drops them into the buckets, and may take them out again;
// every bucket holding its number shows the game popup, after which new numbers follow.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenes/scenegame.h"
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
    bool dragging = false;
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

  int maxNumber() const { return pMax; }
  const std::vector<std::unique_ptr<Bucket>>& buckets() const { return pBuckets; }
  const std::vector<std::unique_ptr<Object>>& objects() const { return pObjects; }
  const std::vector<NumberImage>& numbers() const { return pNumbers; }
  const std::vector<pf::Point>& itemPositions() const { return pPositions; }
  ImageItem* source() const { return pSource.get(); }
  bool inputLocked() const { return pLocked; }

 protected:
  void readGame(const XmlNodePtr& sceneXML) override;
  void newGame() override;
  void stopGame() override;
  void destroyGame() override;

 private:
  bool onSourceTouch(pf::Event& e);
  bool onBucketTouch(Bucket& bucket, pf::Event& e);
  bool onObjectTouch(Object& object, pf::Event& e);
  Object& makeObject(double x, double y);
  void follow(Object& object, const pf::Event& e);
  void grab(Object& object, const pf::Event& e);
  void drop(Object& object);
  // True when every bucket holds its number (the popup is then shown).
  bool evaluate();
  void removeObject(Object* object);
  void clearGame();

  int pMax = 10;
  int pBucketCount = 0;
  double pStartLeft = 0, pStartTop = 0, pXOffset = 0, pYOffset = 0;
  XmlNodePtr pObjectXML, pDropAreaXML;
  std::unique_ptr<ImageItem> pSource;
  std::vector<NumberImage> pNumbers;
  std::vector<pf::Point> pPositions;
  std::vector<std::unique_ptr<Bucket>> pBuckets;
  std::vector<std::unique_ptr<Object>> pObjects;
  bool pLocked = true;
};

}  // namespace nolu
