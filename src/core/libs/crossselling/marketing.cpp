/*
 * Takes in what the marketing host sends and screens it before use. readRemoteList turns an answer
 * into a document element or null, fetchPicture keeps a downloaded picture in the temporary
 * storage and reports through done, and openMarketingLink hands an accepted link to gOpenLink. A
 * picture's name is checked before the storage is touched and its content after the download.
 */
#include "core/libs/crossselling/marketing.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "util/names.h"

namespace nolu {

MarketingSettings gMarketingSettings;
std::function<void(const std::string&)> gOpenLink;

namespace {

bool isPicture(const std::string& fileName) {
  auto bytes = pf::engine().storage().read(fileName, pf::BaseDir::Temporary);
  if (!bytes) return false;
  const std::string& b = *bytes;
  // With position 0, rfind can match only at the very start, so just the PNG or JPEG signature is
  // compared.
  return b.rfind("\x89PNG\r\n\x1a\n", 0) == 0 || b.rfind("\xff\xd8\xff", 0) == 0;
}

}  // namespace

XmlNodePtr readRemoteList(const pf::HttpResponse& answer, std::string_view docElement, std::string_view child) {
  if (answer.isError || answer.status != 200 || answer.body.empty()) return nullptr;
  auto root = XmlParser().ParseXmlText(answer.body);
  auto doc = root ? root->child(docElement) : nullptr;
  if (!doc || !doc->hasChild(child)) return nullptr;
  return doc;
}

void fetchPicture(pf::HttpRequests& requests, const std::string& url, const std::string& fileName,
                  std::function<void(bool ok)> done, bool reuse) {
  if (!isPlainName(fileName)) {
    pf::print("[Marketing] Not a plain file name:", fileName);
    done(false);
    return;
  }
  if (reuse && pf::engine().storage().exists(fileName, pf::BaseDir::Temporary)) {
    done(true);
    return;
  }
  requests.download(url, fileName, pf::BaseDir::Temporary, [done = std::move(done), fileName](const pf::DownloadNotice& n) {
    // Notices of other phases are passed over, so done waits for the final one.
    if (n.phase != pf::DownloadNotice::Phase::Ended) return;
    bool ok = !n.isError && n.status == 200;
    // A file that is no picture would be reused for ever: it is not kept.
    if (ok && !isPicture(fileName)) {
      pf::print("[Marketing] Not a picture:", n.url);
      pf::engine().storage().remove(fileName, pf::BaseDir::Temporary);
      ok = false;
    }
    done(ok);
  }, false);
}

bool openMarketingLink(const std::string& url) {
  if (!isOpenableLink(url)) {
    pf::print("[Marketing] Link refused:", url);
    return false;
  }
  // True means that the link was accepted: it is returned even when no opener is set.
  if (gOpenLink) gOpenLink(url);
  return true;
}

}  // namespace nolu
