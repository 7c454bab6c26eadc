/*
 * Checks the library of items: the record file written for each, the loading of those files, and
 * the download and unpacking of packs. An item begins with add(), which writes an .lib file to the
 * documents folder; later calls find it by id and check its digest before fetching or unpacking.
 * Results come back as "library" events, which Events collects in order. A download needs two
 * steps, since the library only fetches the archive and a listener has to call extractItem when
 * "download" arrives. Downloads run against a local server and finish only while the test pumps
 * the engine.
 */
#include "core/purchases/library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/event.h"
#include "platform/log.h"
#include "support/loopback.h"
#include "support/tempfolders.h"

namespace {

using nolu::Library;
using nolu::testing::LoopbackServer;
using nolu::testing::makeZip;
using nolu::testing::pumpUntil;
using nolu::testing::TempEngine;
namespace fs = std::filesystem;

// Records the fields of each "library" event from construction to destruction. The listener holds
// this object's address, so an Events must not be copied or moved; the destructor takes the
// listener off before the list goes away. Create it after the calls whose events should not count.
struct Events {
  Events() {
    id = pf::engine().addRuntimeListener("library", [this](pf::Event& e) {
      list.push_back(e.fields);
      return false;
    });
  }
  ~Events() { pf::engine().removeRuntimeListener(id); }
  std::vector<std::string> types() const {
    std::vector<std::string> t;
    for (auto& r : list) t.push_back(r.at("type").asString());
    return t;
  }
  bool has(const std::string& type) const {
    for (auto& r : list)
      if (r.at("type").asString() == type) return true;
    return false;
  }
  // Searches from the newest event backwards and gives null if there is none of that type. The
  // pointer goes into the list, so it may dangle once another event is recorded.
  const pf::Record* last(const std::string& type) const {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->at("type").asString() == type) return &*it;
    return nullptr;
  }
  pf::ListenerId id;
  std::vector<pf::Record> list;
};

class LibraryTest : public ::testing::Test {
 protected:
  LibraryTest() { lib.deviceId = "device-1"; }
  // The file must exist, because the optional is dereferenced without a check.
  std::string docs(const std::string& name) const { return *pf::engine().storage().read(name, pf::BaseDir::Documents); }
  void write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(pf::engine().storage().writeAtomic(name, text, pf::BaseDir::Documents));
  }
  // The engine is declared before the library, so it is built first and destroyed last, and the
  // library has storage under it for its whole life.
  TempEngine eng;
  Library lib;
};

TEST_F(LibraryTest, ARecordFileHasTheSixLinesExactly) {
  Events ev;
  // The name holds the characters that XML must escape, so the file text and the reload below test
  // both directions.
  ASSERT_TRUE(lib.add("x", "A & B <c> \"d\""));
  const std::string hash = lib.generateKey("x");
  EXPECT_EQ(hash.size(), 40u);
  EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The comparison is byte for byte: two spaces of indent, and no line break after the closing
  // tag.
  EXPECT_EQ(docs("x.lib"),
            "<?xml version=\"1.0\"?>\n"
            "<item id=\"x\" status=\"ready\">\n"
            "  <itemname>A &amp; B &lt;c&gt; &quot;d&quot;</itemname>\n"
            "  <contenturl>embedded</contenturl>\n"
            "  <hash>" + hash + "</hash>\n"
            "</item>");
  // Read back unchanged through a fresh load.
  Library again;
  // This library was given no device id, yet it takes the record with its digest as written:
  // loading does not compare digests.
  again.load();
  ASSERT_NE(again.getItem("x"), nullptr);
  EXPECT_EQ(again.getItem("x")->name, "A & B <c> \"d\"");
  EXPECT_EQ(again.getItem("x")->hash, hash);
  // One "add" event, without an id.
  ASSERT_EQ(ev.types(), std::vector<std::string>{"add"});
  EXPECT_EQ(ev.list[0].count("id"), 0u);
  EXPECT_EQ(ev.list[0].at("name").asString(), "library");
}

TEST_F(LibraryTest, AddingTwiceKeepsTheFirstRecord) {
  Events ev;
  pf::PrintCapture cap;
  // A record added with an address starts as "purchased"; one added without gets the address
  // "embedded" and the status "ready".
  lib.add("p", "First", "https://example.invalid/p.zip");
  const std::string before = docs("p.lib");
  lib.deviceId = "another";
  EXPECT_FALSE(lib.add("p", "Second"));
  EXPECT_EQ(docs("p.lib"), before);
  EXPECT_EQ(lib.getItemStatus("p"), "purchased");
  EXPECT_EQ(ev.types().size(), 1u);
  EXPECT_TRUE(cap.contains("Item already in the library"));
}

TEST_F(LibraryTest, LoadTakesOnlyWholeRecordsInFilesEndingInLib) {
  // The fields are id, status, name, content address, local content address and digest, in that
  // order.
  const std::string good = Library::recordText({"good", "ready", "Good", "embedded", std::nullopt, "h"});
  write("good.lib", good);
  // ".lib" occurs inside this name but not at its end, so looking for it anywhere in the name
  // would wrongly take the file.
  write("notes.library.txt", Library::recordText({"notes", "ready", "N", "embedded", std::nullopt, "h"}));
  write("mylib.json", "{}");
  write("broken.lib", "<item id=\"broken\"");
  write("nohash.lib", "<item id=\"nohash\" status=\"ready\"><itemname>n</itemname><contenturl>embedded</contenturl></item>");
  // The record is whole and its file name is harmless, but its id would lead out of the documents
  // folder, since ids are used as folder names.
  write("path.lib", Library::recordText({"../escape", "ready", "E", "https://x.invalid/e.zip", std::nullopt, "h"}));
  write("slash.lib", Library::recordText({"a/b", "ready", "E", "embedded", std::nullopt, "h"}));
  // The id comes from the attribute and not from the file name, so this one is found as "byattr".
  write("other-name.lib",
        "<item id=\"byattr\" status=\"downloaded\"><itemname>B</itemname><contenturl>https://x.invalid/b.zip</contenturl>"
        "<localcontenturl>here</localcontenturl><hash>h</hash></item>");
  // A folder whose name ends in .lib must be skipped, not read as a record.
  pf::engine().storage().makeDirectory("folder.lib", pf::BaseDir::Documents);
  lib.load();
  std::vector<std::string> ids;
  for (auto& i : lib.pItems) ids.push_back(i.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"good", "byattr"}));
  EXPECT_EQ(lib.getItem("byattr")->localcontenturl, "here");
  EXPECT_EQ(lib.getItemStatus("byattr"), "downloaded");
  EXPECT_EQ(lib.getItemDirectory("byattr"), pf::BaseDir::Documents);
  EXPECT_EQ(lib.getItemStatus("nothere"), "notpurchased");
  // Only content that was downloaded lives in the documents folder. Embedded items and unknown ids
  // both lead to the resource folder.
  EXPECT_EQ(lib.getItemDirectory("nothere"), pf::BaseDir::Resource);
  EXPECT_EQ(lib.getItemDirectory("good"), pf::BaseDir::Resource);
}

TEST_F(LibraryTest, StatusChangesInMemoryLastUntilTheNextLoad) {
  lib.add("p", "P", "https://x.invalid/p.zip");
  lib.setItemStatus("p", "ready");
  EXPECT_EQ(lib.getItemStatus("p"), "ready");
  // Counting the items reads the records again, which drops the "ready" set in memory and brings
  // back the status in the file.
  EXPECT_EQ(lib.getNumItems(), 1u);
  EXPECT_EQ(lib.getItemStatus("p"), "purchased");
  // Unlike setItemStatus, this writes the record file as well, so the new status survives a load.
  EXPECT_TRUE(lib.updateItemStatus("p", "downloaded"));
  EXPECT_NE(docs("p.lib").find("status=\"downloaded\""), std::string::npos);
  EXPECT_FALSE(lib.updateItemStatus("nothere", "ready"));
}

TEST_F(LibraryTest, AFailedRecordWriteIsReportedAndAddsNothing) {
  Events ev;
  pf::PrintCapture cap;
  // A folder in the record's place makes the write fail.
  pf::engine().storage().makeDirectory("blocked.lib/x", pf::BaseDir::Documents);
  EXPECT_FALSE(lib.add("blocked", "B"));
  EXPECT_TRUE(cap.contains("Cannot write the record file"));
  EXPECT_TRUE(ev.list.empty());
  EXPECT_EQ(lib.getItem("blocked"), nullptr);
  // An id with a path separator is refused before it can name a file outside the documents folder
  // or inside a subfolder.
  EXPECT_FALSE(lib.add("../up", "U"));
  EXPECT_FALSE(lib.add("a/b", "U"));
  EXPECT_FALSE(fs::exists(eng.dir("documents") / ".." / "up.lib"));
}

// Adds a local server with one good archive and three that cannot be unpacked. Its listener
// unpacks each finished download, and as it is registered in the constructor, it runs before the
// listener of an Events made in a test.
class LibraryDownloadTest : public LibraryTest {
 protected:
  LibraryDownloadTest() {
    LoopbackServer::installClient();
    server.serve("/pack.zip", makeZip({{"pack/scenes.xml", "<scenes/>"}, {"pack/img.png", std::string(50000, 'p')}}));
    server.serve("/escape.zip", makeZip({{"scenes.xml", "<scenes/>"}, {"../../evil.xml", "x"}}));
    server.serve("/garbage.zip", "this is no zip");
    // The name is 304 characters long, above the 255 that common file systems allow. The first
    // entry can be written and the second cannot, so unpacking fails partway.
    server.serve("/longname.zip", makeZip({{"scenes.xml", "<scenes/>"}, {std::string(300, 'n') + ".png", "x"}}));
    pf::engine().addRuntimeListener("library", [this](pf::Event& e) {
      if (e.field("type").asString() == "download") lib.extractItem(e.field("id").asString());
      return false;
    });
  }
  // Downloads and, on "download", unpacks, as the download overlay does.
  void fetch(const std::string& id, Events& ev) {
    // The wait ends on the first success or error already in ev, so ev must not hold one from an
    // earlier fetch.
    lib.downloadItem(id);
    ASSERT_TRUE(pumpUntil([&] { return ev.has("extract") || ev.has("extract-error") || ev.has("download-error"); }));
  }
  bool packFolder(const std::string& id) const { return fs::exists(eng.dir("documents") / id); }
  bool tempZip(const std::string& id) const { return fs::exists(eng.dir("temporary") / (id + ".zip")); }
  LoopbackServer server;
};

TEST_F(LibraryDownloadTest, APackIsFetchedUnpackedAndMarkedReady) {
  lib.add("pack", "Pack", server.url("/pack.zip"));
  Events ev;
  fetch("pack", ev);
  // "extract" is raised from within the "download" listener, so this listener sees it first.
  auto t = ev.types();
  // The least possible run is start, one progress, "extract" and "download".
  ASSERT_GE(t.size(), 4u);
  EXPECT_EQ(t[0], "download-start");
  EXPECT_EQ(t[t.size() - 2], "extract");
  EXPECT_EQ(t.back(), "download");
  // Checks just the events between the first and the last two; with four events that is index 1
  // alone.
  for (std::size_t i = 1; i + 2 < t.size(); ++i) EXPECT_EQ(t[i], "download-progress");
  EXPECT_GT(ev.last("download-progress")->at("bytesEstimated").asNumber(), 0);
  EXPECT_EQ(ev.last("download")->at("itemPath").asString(), server.url("/pack.zip"));
  EXPECT_EQ(lib.getItemStatus("pack"), "ready");
  EXPECT_TRUE(lib.checkFileSystem("pack"));
  EXPECT_EQ(*pf::engine().storage().read("pack/scenes.xml", pf::BaseDir::Documents), "<scenes/>");
  EXPECT_FALSE(tempZip("pack"));
  EXPECT_EQ(lib.getItemDirectory("pack"), pf::BaseDir::Documents);
}

TEST_F(LibraryDownloadTest, ASecondRequestWhileTheFirstIsOnItsWayIsIgnored) {
  lib.add("pack", "Pack", server.url("/pack.zip"));
  Events ev;
  // The engine is not pumped between this call and the one in fetch, so the first request is still
  // open when the second comes.
  lib.downloadItem("pack");
  fetch("pack", ev);
  int downloads = 0;
  for (auto& t : ev.types()) downloads += t == "download";
  EXPECT_EQ(downloads, 1);
  EXPECT_EQ(server.count("/pack.zip"), 1);
  EXPECT_EQ(lib.getItemStatus("pack"), "ready");
}

TEST_F(LibraryDownloadTest, FailuresRaiseOneErrorAndChangeNothing) {
  struct Case {
    std::string path, error;
    bool progress;  // whether the bytes that came are the pack's
  } cases[] = {
      {"/cut/200000", "[Library Module] Cannot connect to server", true},
      {"/404", "[Library Module] Server error 404", false},  // an error page is no progress
      {"/pack.zip?plain", "[Library Module] Cannot connect to server", false},  // made http below
  };
  for (auto& c : cases) {
    Events ev;
    std::string url = server.url(c.path);
    // Replaces the five letters of "https" with "http" and leaves the rest of the address alone.
    if (c.path.find("plain") != std::string::npos) url.replace(0, 5, "http");
    // c is a reference into the array, so the pointer difference is its index and the ids are p0,
    // p1 and p2. Separate ids keep a case from meeting the record of the one before.
    const std::string id = "p" + std::to_string(&c - cases);
    lib.add(id, "P", url);
    const std::string record = docs(id + ".lib");
    fetch(id, ev);
    int errors = 0;
    for (auto& type : ev.types()) errors += type == "download-error";
    EXPECT_EQ(errors, 1) << c.path;
    // For a cut transfer, progress may or may not have been reported before the break, so nothing
    // is demanded there.
    if (!c.progress) EXPECT_FALSE(ev.has("download-progress")) << c.path;
    EXPECT_EQ(ev.last("download-error")->at("errorString").asString(), c.error) << c.path;
    EXPECT_EQ(docs(id + ".lib"), record) << c.path;
    EXPECT_FALSE(packFolder(id)) << c.path;
    EXPECT_FALSE(tempZip(id)) << c.path;
  }
  Events ev;
  // An unknown id fails within the call itself, so no pumping is needed before the check.
  lib.downloadItem("nothere");
  ASSERT_EQ(ev.types(), std::vector<std::string>{"download-error"});
  EXPECT_EQ(ev.list[0].at("errorString").asString(), "[Library Module] Item not found in library");
}

TEST_F(LibraryDownloadTest, AnArchiveThatCannotBeUnpackedLeavesNoHalfPack) {
  for (const char* path : {"/escape.zip", "/garbage.zip", "/longname.zip"}) {
    Events ev;
    // Takes the four characters after the slash, giving the ids "esca", "garb" and "long".
    const std::string id = std::string(path + 1, 4);
    lib.add(id, "P", server.url(path));
    const std::string before = lib.getItemStatus(id);
    fetch(id, ev);
    ASSERT_TRUE(ev.last("extract-error")) << path;
    EXPECT_EQ(ev.last("extract-error")->at("errorString").asString(),
              "[Library Module] Error extracting file. Check if file exists.");
    // The record is as it was before the download: nothing was installed.
    EXPECT_EQ(lib.getItemStatus(id), before) << path;
    EXPECT_NE(before, "downloaded");
    for (auto& e : fs::directory_iterator(eng.dir("documents")))
      EXPECT_NE(e.path().filename().string().rfind(".unpack-", 0), 0u) << path << ": side folder left";
    EXPECT_FALSE(packFolder(id)) << path;
    EXPECT_FALSE(lib.checkFileSystem(id));
  }
  // The entry climbs two levels, which from a folder inside documents ends up beside documents;
  // the next line covers one level less.
  EXPECT_FALSE(fs::exists(eng.dir("documents").parent_path() / "evil.xml"));
  EXPECT_FALSE(fs::exists(eng.dir("documents") / "evil.xml"));
}

TEST_F(LibraryDownloadTest, ARecordWhoseDigestIsNotOursIsNeitherFetchedNorUnpacked) {
  lib.add("pack", "Pack", server.url("/pack.zip"));
  // The record file is changed behind the library's back.
  std::string text = docs("pack.lib");
  const std::string hash = lib.generateKey("pack");
  // The new digest has the same length and the record stays whole, so load still takes it and the
  // refusal has to come from the later calls.
  text.replace(text.find(hash), hash.size(), std::string(40, '0'));
  write("pack.lib", text);
  lib.load();
  Events ev;
  lib.downloadItem("pack");
  ASSERT_EQ(ev.types(), std::vector<std::string>{"download-error"});
  EXPECT_EQ(ev.list[0].at("errorString").asString(), "[Library Module] Item digest mismatch.");
  // An archive already in the temporary storage is not unpacked for it either.
  pf::engine().storage().writeAtomic("pack.zip", makeZip({{"scenes.xml", "x"}}), pf::BaseDir::Temporary);
  // extractItem checks the digest itself instead of relying on downloadItem having done so. The
  // archive is a good one, so the digest is what makes this fail.
  lib.extractItem("pack");
  EXPECT_TRUE(ev.last("extract-error"));
  EXPECT_FALSE(packFolder("pack"));
  EXPECT_EQ(lib.getItemStatus("pack"), "purchased");
}

TEST_F(LibraryDownloadTest, ABuiltInArchiveIsUnpackedOnceThenFoundInPlace) {
  pf::engine().storage().setRoot(pf::BaseDir::Resource, eng.dir("resource").string());
  std::ofstream(eng.dir("resource") / "bundled.zip", std::ios::binary) << makeZip({{"scenes.xml", "<b/>"}});
  // The content address is a plain file name here, looked up in the resource folder and not on a
  // server.
  lib.add("bundled", "B", "bundled.zip");
  Events ev;
  lib.prepareBuiltInItem("bundled");
  EXPECT_EQ(ev.types(), std::vector<std::string>{"extract"});
  EXPECT_EQ(*pf::engine().storage().read("bundled/scenes.xml", pf::BaseDir::Documents), "<b/>");
  // The pack is in place by now, but "extract" is raised again, so a caller waiting for it goes on
  // in both cases.
  lib.prepareBuiltInItem("bundled");
  EXPECT_EQ(ev.types(), (std::vector<std::string>{"extract", "extract"}));
  pf::PrintCapture cap;
  lib.add("emb", "E");
  lib.prepareBuiltInItem("emb");
  lib.prepareBuiltInItem("none");
  EXPECT_TRUE(cap.contains("Item is embedded. No need to build it in."));
  EXPECT_TRUE(cap.contains("Builtin Item doesn't exist"));
}

}  // namespace
