/*
 * Runs the HTTP client against a loopback server through plain fetches, the https rule, time and
 * size limits, downloads to a file, cancelling and an engine reset. No callback runs inside get(),
 * so a test starts its requests, calls pumpNetwork(), and then checks what the callbacks stored in
 * locals captured by reference. Those locals have to outlive the pump. Requests go either straight
 * to the engine's client or through an HttpRequests owner, which drops its unanswered ones when it
 * closes.
 */
#include "platform/http.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/log.h"
#include "platform/storage.h"
#include "support/loopback.h"
#include "support/tempfolders.h"

namespace {

using nolu::testing::LoopbackServer;
using nolu::testing::pumpNetwork;
using nolu::testing::TempEngine;
using Phase = pf::DownloadNotice::Phase;

class HttpTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine and the server already exist when
  // the client is installed.
  HttpTest() {
    LoopbackServer::installClient();
    server.serve("/list.xml", "<moreapps><app id=\"1\"/></moreapps>", "text/xml");
  }
  // Declared before the server, so it is built first and destroyed last.
  TempEngine eng;
  LoopbackServer server;
};

TEST_F(HttpTest, GetAnswersOnALaterFrameWithStatusAndBody) {
  struct Case {
    std::string path;
    // A 404 is an answer, not an error. This is set for a transfer that broke off, as with
    // /cut/2000, and the status is then 0.
    bool isError;
    int status;
    // Empty leaves the body unchecked.
    std::string body;
  } cases[] = {
      {"/list.xml", false, 200, "<moreapps><app id=\"1\"/></moreapps>"},
      {"/404", false, 404, "missing"},
      {"/cut/2000", true, 0, ""},
      {"/nothing-here", false, 404, ""},
  };
  for (auto& c : cases) {
    std::optional<pf::HttpResponse> got;
    pf::engine().http().get(server.url(c.path), [&](const pf::HttpResponse& r) { got = r; });
    EXPECT_FALSE(got) << "never inside the call";
    ASSERT_TRUE(pumpNetwork()) << c.path;
    ASSERT_TRUE(got) << c.path;
    EXPECT_EQ(got->isError, c.isError) << c.path << " " << got->error;
    EXPECT_EQ(got->status, c.status) << c.path;
    if (!c.body.empty()) EXPECT_EQ(got->body, c.body) << c.path;
    if (c.isError) EXPECT_FALSE(got->error.empty());
  }
}

TEST_F(HttpTest, OnlyHttpsIsFetched) {
  // Has to exist before the request, or the refusal would be printed uncaptured.
  pf::PrintCapture cap;
  std::optional<pf::HttpResponse> got;
  std::string plain = server.url("/list.xml");
  // Swaps the five characters of "https" for "http" and keeps the rest, so only the scheme can be
  // the reason for the refusal.
  plain.replace(0, 5, "http");
  pf::engine().http().get(plain, [&](const pf::HttpResponse& r) { got = r; });
  ASSERT_TRUE(pumpNetwork());
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->isError);
  EXPECT_TRUE(cap.contains("not https"));
  // The scheme is compared without regard to case, and both slashes are needed: "https:/x" fails
  // for lack of the second.
  for (const char* u : {"file:///etc/passwd", "ftp://x/y", "HTTPS://a", "https:/x"})
    EXPECT_EQ(pf::isHttpsUrl(u), std::string(u) == "HTTPS://a") << u;
}

TEST_F(HttpTest, SlowAnswersTimeOutAndLargeOnesAreCut) {
  server.serve("/big", std::string(5000, 'b'));
  pf::RequestOptions quick;
  quick.timeoutMs = 200;
  pf::RequestOptions small;
  // The body is 5000 bytes, so this request fails on size, while the other one fails on its 200
  // ms.
  small.maxBytes = 1000;
  std::optional<pf::HttpResponse> slow, big;
  pf::engine().http().get(server.url("/slow"), [&](const pf::HttpResponse& r) { slow = r; }, quick);
  pf::engine().http().get(server.url("/big"), [&](const pf::HttpResponse& r) { big = r; }, small);
  ASSERT_TRUE(pumpNetwork(1500));
  EXPECT_TRUE(slow->isError);
  EXPECT_TRUE(big->isError);
  EXPECT_NE(big->error.find("larger"), std::string::npos) << big->error;
}

TEST_F(HttpTest, DownloadNoticesComeInOrderAndTheFileAppearsWhole) {
  const std::string body(300000, 'z');
  server.serve("/pack.zip", body);
  std::vector<pf::DownloadNotice> notices;
  pf::engine().http().download(server.url("/pack.zip"), "pack.zip", pf::BaseDir::Temporary,
                               [&](const pf::DownloadNotice& n) { notices.push_back(n); });
  ASSERT_TRUE(pumpNetwork());
  // Began and Ended at the least; front() and back() below also need a list that is not empty.
  ASSERT_GE(notices.size(), 2u);
  EXPECT_EQ(notices.front().phase, Phase::Began);
  EXPECT_EQ(notices.back().phase, Phase::Ended);
  // Skips the first and last notices; with just two the loop does not run.
  for (std::size_t i = 1; i + 1 < notices.size(); ++i) {
    EXPECT_EQ(notices[i].phase, Phase::Progress);
    EXPECT_LE(notices[i].bytesTransferred, notices[i].bytesEstimated);
  }
  EXPECT_FALSE(notices.back().isError) << notices.back().error;
  EXPECT_EQ(notices.back().status, 200);
  EXPECT_EQ(pf::engine().storage().read("pack.zip", pf::BaseDir::Temporary), body);
}

TEST_F(HttpTest, ACutOrFailedDownloadLeavesNoFile) {
  // A file already at the target shows that a failed download neither replaces nor removes it.
  pf::engine().storage().writeAtomic("old.zip", "old", pf::BaseDir::Temporary);
  for (const char* path : {"/cut/100000", "/404"}) {
    std::optional<pf::DownloadNotice> end;
    pf::engine().http().download(server.url(path), "old.zip", pf::BaseDir::Temporary, [&](const pf::DownloadNotice& n) {
      if (n.phase == Phase::Ended) end = n;
    });
    ASSERT_TRUE(pumpNetwork()) << path;
    ASSERT_TRUE(end) << path;
    // The two cases fail differently: a broken transfer sets isError, while a 404 may end as a
    // completed one with that status.
    EXPECT_TRUE(end->isError || end->status == 404) << path;
    EXPECT_EQ(pf::engine().storage().read("old.zip", pf::BaseDir::Temporary), "old") << path;
  }
  // Comparing the whole listing also rules out a partial file left under another name.
  EXPECT_EQ(pf::engine().storage().list("", pf::BaseDir::Temporary), std::vector<std::string>{"old.zip"});
}

TEST_F(HttpTest, CancelledAndOwnerlessRequestsDeliverNothing) {
  int calls = 0;
  auto id = pf::engine().http().get(server.url("/list.xml"), [&](const pf::HttpResponse&) { ++calls; });
  pf::engine().http().cancel(id);
  {
    pf::HttpRequests owner;
    owner.get(server.url("/list.xml"), [&](const pf::HttpResponse&) { ++calls; });
    owner.download(server.url("/list.xml"), "l.xml", pf::BaseDir::Temporary, [&](const pf::DownloadNotice&) { ++calls; });
    EXPECT_FALSE(owner.empty());
  }  // the owner closes before the answers come
  pf::HttpRequests kept;
  // Adds 100 where the others add 1, so a total of exactly 100 means this callback ran once and
  // none of the dropped ones did.
  kept.get(server.url("/list.xml"), [&](const pf::HttpResponse&) { calls += 100; });
  ASSERT_TRUE(pumpNetwork());
  EXPECT_EQ(calls, 100);
  // An owner forgets a request once its answer is delivered.
  EXPECT_TRUE(kept.empty());
}

TEST_F(HttpTest, AnEngineGoingWithTransfersRunningEndsThemQuietly) {
  pf::RequestOptions quick;
  quick.timeoutMs = 300;
  int calls = 0;
  pf::HttpRequests owner;
  owner.get(server.url("/slow"), [&](const pf::HttpResponse&) { ++calls; }, quick);
  server.release();
  pf::resetEngine();  // the old client stops its workers; the owner's ids go with it
  // The owner outlives the client that took its request, so cancelling here must not run the
  // callback either.
  owner.cancelAll();
  EXPECT_EQ(calls, 0);
}

}  // namespace
