/*
 * Keeps pack records in memory as a mirror of small XML files and takes packs from bought to
 * usable. Lasting changes go through writeRecord and then load, so pItems is rebuilt from disk.
 * downloadItem fetches an archive into temporary storage and its end notice marks the record
 * "downloaded"; extractItem, which the caller runs next, unpacks it, and extractFileCallback marks
 * it "ready" or puts the earlier status back. prepareBuiltInItem feeds the same unpacking from an
 * archive in the resources. Outcomes are raised as "library" events.
 */
#include "core/purchases/library.h"

#include "platform/digest.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/log.h"
#include "util/names.h"
#include "util/xmlparser.h"

namespace nolu {

// Null until something assigns it; constructing a Library does not.
Library* gLibrary = nullptr;

namespace {

constexpr const char* kRecordSuffix = ".lib";
// Passed to the unpacker with empty text as an extra entry, and looked for by checkFileSystem to
// tell that a pack is unpacked.
constexpr const char* kMarker = "file.exists";

bool isRecordFileName(const std::string& name) {
  const std::string suffix = kRecordSuffix;
  // The name must be longer than the suffix: "a.lib" counts, a bare ".lib" would give an empty id
  // and does not.
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string escaped(const std::string& text) {
  std::string out;
  XmlParser::appendEscaped(out, text);
  return out;
}

}  // namespace

Library::Library(std::string embeddedItemsPath, std::string digestKey)
    : pEncryptionKey(std::move(digestKey)), deviceId(pf::deviceIdentifier()),
      pEmbeddedItemsPath(std::move(embeddedItemsPath)) {}

// localcontenturl is left out although load reads it, so rewriting a record drops it from the
// file.
std::string Library::recordText(const ContentItem& item) {
  std::string s = "<?xml version=\"1.0\"?>\n";
  s += "<item id=\"" + escaped(item.id) + "\" status=\"" + escaped(item.status) + "\">\n";
  s += "  <itemname>" + escaped(item.name) + "</itemname>\n";
  s += "  <contenturl>" + escaped(item.contenturl) + "</contenturl>\n";
  s += "  <hash>" + escaped(item.hash) + "</hash>\n";
  s += "</item>";
  return s;
}

void Library::raise(pf::Record fields) const {
  if (!pf::hasEngine()) return;
  pf::Event e;
  e.name = "library";
  e.fields = std::move(fields);
  // Set after the caller's fields, so they can't replace the event's name.
  e.fields["name"] = "library";
  pf::engine().dispatchRuntimeEvent(e);
}

void Library::load() {
  // Replaces the whole list, so statuses set only in memory are lost and pointers from getItem
  // become invalid.
  pItems.clear();
  if (!pf::hasEngine()) return;
  auto& storage = pf::engine().storage();
  pf::removeStaleSideFolders(storage.root(pLibraryBaseDirectory));
  XmlParser parser;
  for (auto& file : storage.list(pLibraryFilesPath, pLibraryBaseDirectory)) {
    if (!isRecordFileName(file)) continue;
    const std::string path = pLibraryFilesPath.empty() ? file : pLibraryFilesPath + "/" + file;
    if (storage.isDirectory(path, pLibraryBaseDirectory)) continue;
    auto root = parser.loadFile(path, pLibraryBaseDirectory);
    auto item = root ? root->child("item") : nullptr;
    if (!item) continue;
    auto name = item->child("itemname"), url = item->child("contenturl"), hash = item->child("hash");
    // A record lacking one of the three elements is skipped without a message; an element that is
    // present but empty is accepted.
    if (!name || !url || !hash) continue;
    ContentItem rec;
    rec.id = item->attrOr("id");
    // The id names the pack's folder: anything but a plain name is refused.
    if (!isPlainName(rec.id)) {
      pf::print("[Library Module] Record skipped, its id is not a plain name:", file);
      continue;
    }
    rec.status = item->attrOr("status");
    rec.name = name->valueOr();
    rec.contenturl = url->valueOr();
    rec.hash = hash->valueOr();
    if (auto local = item->child("localcontenturl")) rec.localcontenturl = local->valueOr();
    pItems.push_back(std::move(rec));
  }
}

bool Library::writeRecord(const ContentItem& item) {
  // With no files path the record of "pack1" is "pack1.lib"; with the path "packs" it is
  // "packs/pack1.lib".
  const std::string file = (pLibraryFilesPath.empty() ? "" : pLibraryFilesPath + "/") + item.id + kRecordSuffix;
  if (pf::hasEngine() && pf::engine().storage().writeAtomic(file, recordText(item), pLibraryBaseDirectory))
    return true;
  pf::print("[Library Module] Cannot write the record file", file);
  return false;
}

bool Library::add(const std::string& id, const std::string& name, const std::string& contenturl) {
  if (getItem(id)) {
    pf::print("Item already in the library");
    return false;
  }
  // Checked before writing because the id becomes part of a file name, and load would refuse the
  // record anyway.
  if (!isPlainName(id)) {
    pf::print("[Library Module] Not a plain pack id:", id);
    return false;
  }
  // An embedded pack has nothing to fetch and starts as "ready"; one with another address starts
  // as "purchased" and has to be fetched or built in.
  ContentItem item{id, contenturl == "embedded" ? "ready" : "purchased", name, contenturl, std::nullopt, generateKey(id)};
  if (!writeRecord(item)) return false;
  load();
  raise({{"type", "add"}});
  return true;
}

bool Library::updateItemStatus(const std::string& id, const std::string& status) {
  const ContentItem* found = getItem(id);
  if (!found) return false;
  ContentItem item = *found;
  item.status = status;
  item.localcontenturl.reset();  // not part of the written form
  const bool ok = writeRecord(item);
  // Reloads even after a failed write, so memory shows what the file really holds and not the
  // status that was asked for.
  load();
  return ok;
}

void Library::setItemStatus(const std::string& id, const std::string& status) {
  for (auto& i : pItems)
    if (i.id == id) {
      i.status = status;
      return;
    }
}

const ContentItem* Library::getItem(const std::string& id) const {
  // The pointer leads into pItems and lasts only until the next load, which add, updateItemStatus
  // and getNumItems also run.
  for (auto& i : pItems)
    if (i.id == id) return &i;
  return nullptr;
}

std::optional<std::string> Library::getItemName(const std::string& id) const {
  if (auto* i = getItem(id)) return i->name;
  return std::nullopt;
}

std::size_t Library::getNumItems() {
  // Counts what is on disk now, at the price of a full reload.
  load();
  return pItems.size();
}

std::string Library::getItemStatus(const std::string& id) const {
  auto* i = getItem(id);
  return i ? i->status : "notpurchased";
}

pf::BaseDir Library::getItemDirectory(const std::string& id) const {
  auto* item = getItem(id);
  if (!item || item->contenturl == "embedded") return pf::BaseDir::Resource;
  return pLibraryBaseDirectory;
}

bool Library::checkFileSystem(const std::string& id) const {
  // The id is checked first because it is joined into a path.
  return isPlainName(id) && pf::hasEngine() &&
         pf::engine().storage().exists(id + "/" + kMarker, pLibraryBaseDirectory);
}

// Status, name and address are not part of the digest, so updateItemStatus can rewrite a record
// and keep its hash. A different device identifier or key makes stored hashes stop matching.
std::string Library::generateKey(const std::string& id) const { return pf::sha1Hex(deviceId + pEncryptionKey + id); }

bool Library::digestMatches(const ContentItem& item) const {
  return item.hash.empty() || item.hash == generateKey(item.id);
}

void Library::prepareBuiltInItem(const std::string& id) {
  auto* item = getItem(id);
  if (!item) {
    pf::print("Builtin Item doesn't exist");
    return;
  }
  if (item->contenturl == "embedded") {
    pf::print("Item is embedded. No need to build it in.");
    return;
  }
  if (checkFileSystem(id)) {
    // Already unpacked: listeners get the same event as after a real extraction, and the record is
    // left alone.
    raise({{"type", "extract"}, {"id", id}});
    return;
  }
  auto& storage = pf::engine().storage();
  auto src = storage.safePath(item->contenturl, pf::BaseDir::Resource);
  if (!src || !storage.copy(item->contenturl, pf::BaseDir::Resource, id + ".zip", pf::BaseDir::Temporary))
    pf::print("[Library Module] Cannot copy the built-in archive", item->contenturl);
  // The archive has the temporary name a download would use, so one routine serves both. It runs
  // after a failed copy too, and its event is how listeners learn the outcome.
  extractItem(id);
}

void Library::downloadItem(const std::string& id) {
  auto* item = getItem(id);
  if (!item) {
    raise({{"type", "download-error"}, {"id", id}, {"errorString", "[Library Module] Item not found in library"}});
    return;
  }
  if (!digestMatches(*item)) {
    raise({{"type", "download-error"}, {"id", id}, {"errorString", "[Library Module] Item digest mismatch."}});
    return;
  }
  // A second request while the first is on its way would only race it for the same file.
  if (auto it = downloads_.find(id); it != downloads_.end() && pf::engine().http().isPending(it->second)) {
    pf::print("[Library Module] Download already on its way:", id);
    return;
  }
  pf::RequestOptions opts;
  opts.maxBytes = maxArchiveBytes;
  opts.timeoutMs = 0;  // packs are large: a stalled transfer ends it, not its length
  // try_emplace keeps the first status noted. If a pack went from "purchased" to "downloaded" and
  // is fetched again before unpacking, "purchased" stays the status to return to.
  statusBefore_.try_emplace(id, item->status);
  downloads_[id] = requests_.download(
      item->contenturl, id + ".zip", pf::BaseDir::Temporary,
      [this, id](const pf::DownloadNotice& n) { onDownloadNotice(id, n); }, true, opts);
}

void Library::onDownloadNotice(const std::string& id, const pf::DownloadNotice& n) {
  using Phase = pf::DownloadNotice::Phase;
  const bool ended = n.phase == Phase::Ended;
  // Errors before the end notice are passed over, so a failed download raises one download-error
  // and not several.
  if (n.isError) {
    if (ended) {
      pf::print("[Library Module] Download failed:", n.error);
      raise({{"type", "download-error"}, {"id", id}, {"itemPath", n.url},
             {"errorString", "[Library Module] Cannot connect to server"}});
    }
    return;
  }
  // A known status other than 200 fails the download; only its end notice says so.
  if (ended ? n.status != 200 : n.status != 0 && n.status != 200) {
    // With a 404, earlier notices return silently and the end notice reports "Server error 404".
    // Status 0 means not yet known before the end, but counts as a failure at the end.
    if (ended)
      raise({{"type", "download-error"}, {"id", id}, {"itemPath", n.url},
             {"errorString", "[Library Module] Server error " + std::to_string(n.status)}});
    return;
  }
  if (n.phase == Phase::Began) {
    raise({{"type", "download-start"}, {"id", id}, {"itemPath", n.url}});
  } else if (n.phase == Phase::Progress) {
    raise({{"type", "download-progress"}, {"id", id}, {"itemPath", n.url},
           {"bytesTransferred", static_cast<double>(n.bytesTransferred)},
           {"bytesEstimated", static_cast<double>(n.bytesEstimated)}});
  } else if (!updateItemStatus(id, "downloaded")) {
    raise({{"type", "download-error"}, {"id", id}, {"itemPath", n.url},
           {"errorString", "[Library Module] Error changing status."}});
  } else {
    // The new status is already on disk, so a listener may call extractItem right away; nothing
    // here unpacks by itself.
    raise({{"type", "download"}, {"id", id}, {"itemPath", n.url}});
  }
}

void Library::extractItem(const std::string& id) {
  pf::UnpackResult result;
  auto* item = getItem(id);
  if (!item) {
    // Refusals become failed results, so they share the reporting and status handling of a failed
    // unpacking.
    result = {true, "no record", {}};
  } else if (!digestMatches(*item)) {
    result = {true, "digest mismatch", {}};
  } else {
    auto& storage = pf::engine().storage();
    const std::string zip = storage.pathFor(id + ".zip", pf::BaseDir::Temporary);
    // Archives hold the pack's files either at their top or in one folder named by the id.
    result = pf::unpackZipFolder(zip, storage.root(pLibraryBaseDirectory), id, zipLimits, id, {{kMarker, ""}});
  }
  if (result.isError) pf::print("[Library Module] Unpacking failed:", id, result.error);
  extractFileCallback(result, id);
}

void Library::extractFileCallback(const pf::UnpackResult& result, const std::string& id) {
  auto before = statusBefore_.find(id);
  std::optional<std::string> statusBefore;
  if (before != statusBefore_.end()) {
    statusBefore = before->second;
    // Taken out on success and failure alike, so the next download notes its starting status
    // afresh. A built-in pack that was never downloaded has no entry, and a failure leaves its
    // record untouched.
    statusBefore_.erase(before);
  }
  if (result.isError) {
    // The pack on disk is as it was, so is its record: "downloaded" would promise a folder
    // that is not there.
    if (statusBefore) updateItemStatus(id, *statusBefore);
    raise({{"type", "extract-error"}, {"id", id},
           {"errorString", "[Library Module] Error extracting file. Check if file exists."}});
    return;
  }
  // The archive is removed only after "ready" is written, so a failed write leaves it in place for
  // another extractItem.
  if (!updateItemStatus(id, "ready")) {
    raise({{"type", "extract-error"}, {"id", id},
           {"errorString", "[Library Module] Error changing library item status."}});
    return;
  }
  // No cloud backup on the desktop: nothing to mark.
  auto& storage = pf::engine().storage();
  // A leftover archive is only reported, as the pack itself is already usable.
  if (storage.exists(id + ".zip", pf::BaseDir::Temporary) && !storage.remove(id + ".zip", pf::BaseDir::Temporary))
    pf::print("Zip File not removed", id + ".zip");
  raise({{"type", "extract"}, {"id", id}});
}

}  // namespace nolu
