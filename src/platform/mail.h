#pragma once
// The device's mail window. On the desktop a composed mail becomes an ".eml" message (HTML body,
// attachments inline as base64) written atomically to "outbox/" in the documents storage and
// handed to the system's opener; the headless runner records the mails instead.
#include <optional>
#include <string>
#include <vector>

#include "platform/basedir.h"

namespace pf {

struct MailAttachment {
  std::string file;  // within dir
  BaseDir dir = BaseDir::Temporary;
  std::string type = "image";  // "image" -> image/png by the file's extension
};

struct Mail {
  std::vector<std::string> to;  // may be empty
  std::string subject;
  std::string htmlBody;
  std::vector<MailAttachment> attachments;
};

// Writes and opens the mail; false (with a diagnostic) when an attachment cannot be read or the
// message could not be written.
bool composeMail(const Mail& mail);

// The RFC 5322 message of a mail (no From; the subject in RFC 2047 UTF-8 words when it is not
// plain ASCII; multipart/mixed: the HTML body, then each attachment in base64), or nothing
// when an attachment cannot be read.
std::optional<std::string> mailMessage(const Mail& mail);
// Writes that message as "outbox/<time stamp>.eml" of the documents storage under a name not yet
// taken; its full path, or nothing.
std::optional<std::string> writeMail(const Mail& mail);

// From now on mails are recorded, not opened (the runner; false opens them again); their files
// are still written. takeComposedMails gives those recorded since the last call and forgets them.
void recordComposedMails(bool on = true);
std::vector<Mail> takeComposedMails();

}  // namespace pf
