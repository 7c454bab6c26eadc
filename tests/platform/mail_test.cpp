// The mail stand-in: an RFC 5322 message in the documents' outbox, read back here as a mail
// program would read it (headers unfolded, RFC 2047 words and base64 parts decoded).
#include "platform/mail.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/opener.h"
#include "platform/storage.h"
#include "support/tempfolders.h"

namespace {

namespace fs = std::filesystem;
using nolu::testing::TempEngine;
using nolu::testing::writeFile;

std::string slurp(const fs::path& p) {
  // Binary, so that no platform turns CRLF into LF and hides what the line-ending checks look for.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Collects six bits per character and emits a byte whenever eight are there. For "TWFu", "TW"
// gives 12 bits: the top eight are 'M' and four wait for the next character; the whole is "Man".
std::string unbase64(const std::string& in) {
  std::string out;
  // Not masked after a byte is taken: only the low `bits` bits still count, and older ones shift
  // off the top, which is well defined for an unsigned value.
  unsigned v = 0;
  int bits = 0;
  for (char ch : in) {
    const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // strchr also finds the terminating NUL, so a zero byte is ruled out first or it would count
    // as a 65th digit.
    const char* at = ch ? std::strchr(k, ch) : nullptr;
    if (!at) continue;  // line breaks and padding
    v = v << 6 | static_cast<unsigned>(at - k);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>(v >> bits & 0xFF);
    }
  }
  return out;
}

// One entity: its headers (names lower-cased, folded lines joined) and its body.
struct Entity {
  std::map<std::string, std::string> headers;
  std::string body;
};

// Used for the whole message and again for each part of it. The first empty line ends the headers;
// without one, all the text is headers and the body is empty.
Entity parse(const std::string& text) {
  Entity e;
  const auto split = text.find("\r\n\r\n");
  const std::string head = text.substr(0, split);
  e.body = split == std::string::npos ? "" : text.substr(split + 4);
  std::string unfolded;
  for (std::size_t i = 0; i < head.size(); ++i) {
    // At the CR, this step and the loop's own ++i pass over CR and LF, so "a\r\n b" becomes "a b".
    if (head.compare(i, 3, "\r\n ") == 0 || head.compare(i, 3, "\r\n\t") == 0) {
      i += 1;  // the continuation's blank stays
      continue;
    }
    unfolded += head[i];
  }
  std::istringstream lines(unfolded);
  std::string line;
  while (std::getline(lines, line)) {
    // getline cuts at the LF and leaves the CR on the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto colon = line.find(':');
    EXPECT_NE(colon, std::string::npos) << "not a header: " << line;
    // EXPECT_NE records the failure but does not stop, so the line has to be skipped here.
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    e.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
  }
  return e;
}

// RFC 2047 words ("=?UTF-8?B?...?=", blank between them dropped) back to text.
std::string decodeWords(const std::string& v) {
  // Only a value that starts with an encoded word is decoded; plain text comes back as it is.
  if (v.rfind("=?", 0) != 0) return v;
  std::string out;
  std::size_t i = 0;
  while ((i = v.find("=?UTF-8?B?", i)) != std::string::npos) {
    // 10 is the length of "=?UTF-8?B?". Base64 has no '?', so the next "?=" is the end of this
    // word.
    const auto end = v.find("?=", i + 10);
    const std::string word = v.substr(i, end + 2 - i);
    // RFC 2047 allows an encoded word 75 characters, its delimiters included.
    EXPECT_LE(word.size(), 75u) << word;
    out += unbase64(v.substr(i + 10, end - i - 10));
    i = end + 2;
  }
  return out;
}

// Splits a multipart body at its boundary and parses each piece as an entity of its own. Text
// before the first delimiter is ignored.
std::vector<Entity> parts(const Entity& top) {
  const std::string& ct = top.headers.at("content-type");
  EXPECT_EQ(ct.rfind("multipart/mixed;", 0), 0u) << ct;
  const auto b = ct.find("boundary=\"");
  // 10 is the length of `boundary="`; the value runs to the next quote.
  const std::string boundary = ct.substr(b + 10, ct.find('"', b + 10) - b - 10);
  std::vector<Entity> out;
  // The CRLF before a delimiter belongs to it, not to the part's body. The first delimiter
  // therefore also needs a CRLF in front of it within the body.
  const std::string sep = "\r\n--" + boundary;
  std::size_t at = top.body.find(sep);
  while (at != std::string::npos) {
    const std::size_t start = at + sep.size();
    if (top.body.compare(start, 2, "--") == 0) break;  // the closing delimiter
    const std::size_t next = top.body.find(sep, start);
    // Skips the CRLF after the delimiter and stops before the CRLF that opens the next one. If no
    // delimiter follows, the count is too large and substr takes the rest.
    out.push_back(parse(top.body.substr(start + 2, next - start - 2)));
    at = next;
  }
  return out;
}

// Gives each test a fixed clock, recording of composed mails and a picture to attach. The clock
// settles both the Date header and the outbox file name, so the tests can compare them literally.
class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clock = std::make_unique<pf::FixedWallClock>();
    clock->seconds = 1767225600;  // 2026-01-01 00:00 UTC
    pf::engine().setWallClock(std::move(clock));
    pf::recordComposedMails();
    // 7 and 256 share no factor, so each run of 256 steps meets every value once, and the 768
    // bytes hold each three times.
    for (int i = 0; i < 256 * 3; ++i) picture += static_cast<char>(i * 7 % 256);  // every byte value
    writeFile(env.dir("temporary") / "tosend.png", picture);
  }
  // Recording is switched on through a free function, not a fixture member, so it is switched off
  // here rather than left on for later tests.
  void TearDown() override { pf::recordComposedMails(false); }
  fs::path outbox() const { return env.dir("documents") / "outbox"; }
  // A missing folder sets ec, and the result is then empty instead of an exception. Sorted because
  // directory order is unspecified.
  std::vector<fs::path> outboxFiles() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(outbox(), ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
  }
  // A mail that can be composed as it stands: the attachment is the file SetUp wrote. The accents
  // and the dash in the subject call for encoded words.
  pf::Mail drawing() const {
    pf::Mail m;
    m.to = {"ana@example.org", "bo@example.org"};
    m.subject = "Mi dibujo ¡genial! — ñandú";
    m.htmlBody = "¿Te gusta? <a href=\"https://example.org/app\">Nolu</a>";
    m.attachments.push_back({"tosend.png", pf::BaseDir::Temporary, "image"});
    return m;
  }
  TempEngine env;
  std::string picture;
};

TEST_F(MailTest, TheMessageReadsBackWithItsHeadersBodyAndAttachment) {
  ASSERT_TRUE(pf::composeMail(drawing()));
  const auto files = outboxFiles();
  ASSERT_EQ(files.size(), 1u);  // no temporary file beside it
  EXPECT_EQ(files[0].filename(), "20260101-000000.eml");  // FixedWallClock's local date
  const std::string text = slurp(files[0]);
  // Lines end in CRLF and none is longer than a mail line may be.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // getline has removed the LF, so a line that ended in CRLF still ends in CR. empty() comes
    // first because back() needs a character.
    EXPECT_FALSE(line.empty() || line.back() != '\r') << "bare LF";
    EXPECT_LE(line.size(), 77u);  // 76 and the CR
  }
  const Entity top = parse(text);
  EXPECT_EQ(top.headers.count("from"), 0u);
  EXPECT_EQ(top.headers.at("to"), "ana@example.org, bo@example.org");
  EXPECT_EQ(decodeWords(top.headers.at("subject")), "Mi dibujo ¡genial! — ñandú");
  EXPECT_EQ(top.headers.at("mime-version"), "1.0");
  EXPECT_EQ(top.headers.at("date"), "Thu, 01 Jan 2026 00:00:00 +0000");

  const auto ps = parts(top);
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].headers.at("content-type"), "text/html; charset=UTF-8");
  EXPECT_EQ(ps[0].headers.at("content-transfer-encoding"), "base64");
  // The HTML stands between the body tags unescaped, so the link stays a link.
  EXPECT_NE(unbase64(ps[0].body).find("<body>¿Te gusta? <a href=\"https://example.org/app\">Nolu</a></body>"),
            std::string::npos);
  EXPECT_EQ(ps[1].headers.at("content-type"), "image/png; name=\"tosend.png\"");
  EXPECT_EQ(ps[1].headers.at("content-disposition"), "attachment; filename=\"tosend.png\"");
  EXPECT_EQ(unbase64(ps[1].body), picture);

  const auto mails = pf::takeComposedMails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].subject, "Mi dibujo ¡genial! — ñandú");
  // Taking the mails also clears the record.
  EXPECT_TRUE(pf::takeComposedMails().empty());
}

// Line breaks in a subject or an address must not start a header of their own. CR and LF each
// become a space, which is why the expected texts have two blanks before "Bcc:".
TEST_F(MailTest, HeadersStayHeaders) {
  struct Case {
    std::string subject;
    // Empty when only the decoded text is compared.
    std::string header;  // as written
    std::string decoded;
  };
  // 97 bytes in UTF-8, more than one encoded word of 75 characters can carry.
  const std::string longSubject = std::string(30, 'a') + "é" + std::string(60, 'b') + "ü€";
  const Case cases[] = {
      {"My drawing", "My drawing", "My drawing"},
      {"Line\r\nBcc: all@example.org", "Line  Bcc: all@example.org", "Line  Bcc: all@example.org"},
      {longSubject, "", longSubject},  // several words, no character split between two
  };
  for (const auto& c : cases) {
    pf::Mail m = drawing();
    m.subject = c.subject;
    // The blank recipient is dropped and leaves no comma behind in the To header.
    m.to = {"x@example.org\r\nBcc: y@example.org", " "};
    ASSERT_TRUE(pf::composeMail(m)) << c.subject;
    // Builds the text without writing it: the outbox ends up with one file for each composeMail()
    // call.
    const auto text = pf::mailMessage(m);
    ASSERT_TRUE(text);
    const Entity top = parse(*text);
    if (!c.header.empty()) EXPECT_EQ(top.headers.at("subject"), c.header);
    EXPECT_EQ(decodeWords(top.headers.at("subject")), c.decoded);
    EXPECT_EQ(top.headers.count("bcc"), 0u);
    EXPECT_EQ(top.headers.at("to"), "x@example.org  Bcc: y@example.org");
  }
  // Mails of one second take names of their own.
  EXPECT_EQ(outboxFiles().size(), 3u);
  // The first mail has no suffix, so the third ends in -3.
  EXPECT_TRUE(fs::exists(outbox() / "20260101-000000-3.eml"));
}

// The three names fail in different ways: no such file, a path leading out of the base folder, and
// a folder instead of a file.
TEST_F(MailTest, AnAttachmentThatCannotBeReadWritesNothing) {
  pf::PrintCapture cap;
  for (const char* file : {"missing.png", "../escape.png", "folder"}) {
    fs::create_directories(env.dir("temporary") / "folder");
    pf::Mail m = drawing();
    // Comes after the readable picture, so one bad attachment is enough to refuse the whole mail.
    m.attachments.push_back({file, pf::BaseDir::Temporary, "image"});
    EXPECT_FALSE(pf::composeMail(m)) << file;
  }
  EXPECT_TRUE(outboxFiles().empty());
  EXPECT_TRUE(pf::takeComposedMails().empty());
  // An outbox that cannot be made: the mail is not composed either.
  writeFile(outbox(), "a file where the folder goes");
  // The picture can be read here, so only the outbox stands in the way.
  EXPECT_FALSE(pf::composeMail(drawing()));
  EXPECT_TRUE(pf::takeComposedMails().empty());
}

// Not recorded, the message goes to the opener as a file: its absolute path, one argument.
TEST_F(MailTest, TheWrittenMessageIsHandedToTheOpener) {
  // Undoes what SetUp switched on.
  pf::recordComposedMails(false);
  std::vector<std::string> opened;
  pf::setLinkOpener([&](const std::string& arg) {
    opened.push_back(arg);
    return true;
  });
  EXPECT_TRUE(pf::composeMail(drawing()));
  // The opener refers to the local `opened`, so it must be removed before this test returns.
  pf::setLinkOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (outbox() / "20260101-000000.eml").string());
  EXPECT_TRUE(pf::takeComposedMails().empty());
}

}  // namespace
