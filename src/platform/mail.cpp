/*
 * Turns a Mail into message text, stores it in the outbox folder and hands the stored file to the
 * opener. composeMail calls writeMail, which calls mailMessage; a failure in either comes back as
 * an empty optional and ends in false. mailMessage reads the attachments first, then appends
 * headers, body and parts in order, while the small helpers flatten and encode the values. The
 * recorded() state switches composeMail from opening to collecting, but the file is written in
 * both modes.
 */
#include "platform/mail.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/newname.h"
#include "platform/opener.h"
#include "platform/storage.h"

namespace pf {

namespace {

// Mail systems refuse messages much larger than this; a bigger attachment is a fault upstream.
constexpr std::uintmax_t kMaxAttachmentBytes = 20u * 1024 * 1024;

struct Recorded {
  bool on = false;
  std::vector<Mail> mails;
};
Recorded& recorded() {
  static Recorded r;
  return r;
}

// Three bytes become four characters of six bits each; a shorter tail is padded with '=', so "Ma"
// gives "TWE=". Empty input gives an empty string.
std::string base64(std::string_view in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // The casts matter: a plain char of 0x80 or more could be negative and would set all the
    // higher bits of v.
    const unsigned v = static_cast<unsigned char>(in[i]) << 16 | static_cast<unsigned char>(in[i + 1]) << 8 |
                       static_cast<unsigned char>(in[i + 2]);
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += k[v >> 6 & 63];
    out += k[v & 63];
  }
  if (i < in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += i + 1 < in.size() ? k[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

// A body part's base64 in lines of 76 characters.
std::string base64Lines(std::string_view in) {
  const std::string b = base64(in);
  std::string out;
  for (std::size_t i = 0; i < b.size(); i += 76) out += b.substr(i, 76) + "\r\n";
  return out;
}

// Header values come from the app, but a line break in one would start a header of its own.
std::string oneLine(const std::string& s) {
  std::string out;
  for (unsigned char c : s) out += (c < 0x20 || c == 0x7F) ? ' ' : static_cast<char>(c);
  return out;
}

// True for an empty string too. The unsigned loop variable makes UTF-8 bytes compare as values
// above 0x7E.
bool plainAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// RFC 2047: UTF-8 text as base64 encoded words, never splitting a character, folded onto
// continuation lines. 39 bytes make a word of 64 characters, so even the first line, after
// "Subject: ", stays within the 76 that lines holding encoded words may take.
std::string encodedWords(const std::string& text) {
  constexpr std::size_t kWordBytes = 39;
  if (plainAscii(text)) return text;
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // Backs up while the cut would land on a continuation byte. Twenty two-byte characters are 40
    // bytes: the cut at 39 moves to 38, so the words hold 38 and 2 bytes. Stopping at i + 1 keeps
    // the loop advancing even on malformed text.
    std::size_t end = std::min(text.size(), i + kWordBytes);
    while (end < text.size() && end > i + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64(std::string_view(text).substr(i, end - i)) + "?=";
    i = end;
  }
  return out;
}

// A file name parameter: quoted when plain, else in RFC 2231's UTF-8 form.
std::string nameParameter(const char* key, const std::string& name) {
  // A quote or backslash would need escaping inside the quoted form, so such names take the
  // percent form as well: "é.png" becomes key*=UTF-8''%C3%A9.png.
  if (plainAscii(name) && name.find_first_of("\"\\") == std::string::npos) return std::string(key) + "=\"" + name + "\"";
  std::string out = std::string(key) + "*=UTF-8''";
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The extension decides only for the type "image"; with an unknown extension that type has no
// slash and so falls through to the generic one.
std::string mimeType(const MailAttachment& a) {
  const std::string ext = lower(std::filesystem::path(a.file).extension().string());
  if (a.type == "image") {
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    if (ext == ".webp") return "image/webp";
  }
  // A type given whole ("text/plain") is kept when it is one.
  const auto slash = a.type.find('/');
  // Needs text on both sides of the first slash, so "image/" is turned down. The character list
  // keeps spaces, semicolons and line breaks out of the Content-Type header.
  if (slash != std::string::npos && slash > 0 && slash + 1 < a.type.size() &&
      a.type.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/+-.") ==
          std::string::npos)
    return a.type;
  return "application/octet-stream";
}

// gmtime_r gives UTC, which is what the fixed +0000 states.
std::string dateHeader(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
  return buf;
}

std::optional<std::string> readAttachment(const MailAttachment& a) {
  auto& storage = engine().storage();
  const auto path = storage.safePath(a.file, a.dir);
  if (!path) return std::nullopt;
  std::error_code ec;
  // The size is checked before the read, so an oversized file is never loaded. Exactly
  // kMaxAttachmentBytes still passes.
  const auto size = std::filesystem::file_size(*path, ec);
  if (ec || !std::filesystem::is_regular_file(*path, ec)) {
    print("[Mail] Cannot read the attachment", *path);
    return std::nullopt;
  }
  if (size > kMaxAttachmentBytes) {
    print("[Mail] The attachment is too large to send:", *path);
    return std::nullopt;
  }
  auto bytes = storage.read(a.file, a.dir);
  if (!bytes) print("[Mail] Cannot read the attachment", *path);
  return bytes;
}

}  // namespace

std::optional<std::string> mailMessage(const Mail& mail) {
  if (!hasEngine()) {
    print("[Mail] A mail needs the engine's storage");
    return std::nullopt;
  }
  std::vector<std::string> files;
  // Everything is read before any text is built, and one unreadable attachment gives up the whole
  // mail. files[i] therefore always belongs to mail.attachments[i], which the loop over the parts
  // relies on.
  for (const auto& a : mail.attachments) {
    auto bytes = readAttachment(a);
    if (!bytes) return std::nullopt;
    files.push_back(std::move(*bytes));
  }
  const std::int64_t now = engine().wallClock().secondsSinceEpoch();
  // No part's base64 or header holds "=_", so the boundary never meets the text it divides.
  const std::string boundary = "=_nolu_" + std::to_string(now) + "_" + std::to_string(files.size());

  std::string to;
  for (const auto& r : mail.to) {
    const std::string addr = oneLine(r);
    // An address that is empty or only blanks after flattening is skipped, so no stray comma
    // appears; if none remain, the To header is left out.
    if (addr.find_first_not_of(' ') == std::string::npos) continue;
    to += (to.empty() ? "" : ", ") + addr;
  }
  std::string m;
  m += "Date: " + dateHeader(now) + "\r\n";
  if (!to.empty()) m += "To: " + to + "\r\n";
  // oneLine has to run first: encodedWords adds its own line breaks for folding, and flattening
  // afterwards would destroy them.
  m += "Subject: " + encodedWords(oneLine(mail.subject)) + "\r\n";
  // Opened by a mail program as a message still to be sent (a draft), not one received.
  m += "X-Unsent: 1\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
  m += "\r\n";
  m += "This is a message in MIME format.\r\n";
  m += "\r\n--" + boundary + "\r\n";
  m += "Content-Type: text/html; charset=UTF-8\r\n";
  m += "Content-Transfer-Encoding: base64\r\n\r\n";
  m += base64Lines("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>" + mail.htmlBody +
                   "</body></html>\n");
  for (std::size_t i = 0; i < files.size(); ++i) {
    const MailAttachment& a = mail.attachments[i];
    // Only the last path component goes into the message, not the folder it came from.
    const std::string name = oneLine(std::filesystem::path(a.file).filename().string());
    m += "\r\n--" + boundary + "\r\n";
    m += "Content-Type: " + mimeType(a) + "; " + nameParameter("name", name) + "\r\n";
    m += "Content-Disposition: attachment; " + nameParameter("filename", name) + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(files[i]);
  }
  // The trailing "--" marks the end of the last part.
  m += "\r\n--" + boundary + "--\r\n";
  return m;
}

// mailMessage must succeed before the storage is used, because it is the step that checks for an
// engine.
std::optional<std::string> writeMail(const Mail& mail) {
  const auto text = mailMessage(mail);
  if (!text) return std::nullopt;
  const std::string outbox = engine().storage().pathFor("outbox", BaseDir::Documents);
  return writeUnderNewName(outbox, timeStampText(), ".eml",
                           [&](const std::string& tmp) { return writeNewFile(tmp, *text); });
}

bool composeMail(const Mail& mail) {
  const auto file = writeMail(mail);
  if (!file) {
    print("[Mail] The mail could not be composed:", mail.subject);
    return false;
  }
  // Tested only after the file is written, so a recorded mail has passed the same attachment and
  // storage checks as an opened one.
  if (recorded().on) {
    recorded().mails.push_back(mail);
    return true;
  }
  return openFile(*file);
}

// Switching in either direction drops the mails not yet taken.
void recordComposedMails(bool on) {
  recorded().on = on;
  recorded().mails.clear();
}

std::vector<Mail> takeComposedMails() {
  // The swap hands over the list and leaves an empty one behind in one step.
  std::vector<Mail> out;
  out.swap(recorded().mails);
  return out;
}

}  // namespace pf
