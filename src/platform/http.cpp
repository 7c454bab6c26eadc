// libcurl behind the Http interface: a few worker threads run blocking transfers; what they
// finish waits in a queue that poll() empties on the engine thread.
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace pf {

bool isHttpsUrl(const std::string& url) {
  static const std::string kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

namespace {

// libcurl's global set-up must run before its handles are used and need not be thread-safe, so
// each client made calls this and only the first call does the work.
void curlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlHttp final : public Http {
 public:
  explicit CurlHttp(const HttpSettings& s) : settings_(s) { curlGlobalInit(); }

  // The flags are set under the lock, then workers are woken and joined. Marking running jobs as
  // cancelled makes their curl callbacks abort, so a join need not wait out a whole transfer.
  // Queued jobs are dropped, and notices not yet polled are never delivered.
  ~CurlHttp() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      for (auto& j : queue_) j->cancelled = true;
      for (auto& [id, j] : running_) j->cancelled = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }

  RequestId get(const std::string& url, std::function<void(const HttpResponse&)> done,
                const RequestOptions& opts) override {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->opts = opts;
    const RequestId id = nextId_++;
    job->id = id;
    // The callback stays in this map and never travels with the job, so workers neither run nor
    // destroy it.
    handlers_[id].done = std::move(done);
    start(job);
    return id;
  }

  RequestId download(const std::string& url, const std::string& fileName, BaseDir dir,
                     std::function<void(const DownloadNotice&)> notice, bool progress,
                     const RequestOptions& opts) override {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->opts = opts;
    job->isDownload = true;
    job->progress = progress;
    job->fileName = fileName;
    const RequestId id = nextId_++;
    job->id = id;
    handlers_[id].notice = std::move(notice);
    // Without an engine there is no storage to resolve the name, so the download is refused like
    // one with a bad path. The refusal travels through the notice queue, which lets the caller
    // receive its id before the callback runs.
    auto path = hasEngine() ? engine().storage().safePath(fileName, dir) : std::nullopt;
    if (!path || dir == BaseDir::Resource) {
      refuse(job, "[HTTP] Download target refused: " + fileName);
      return id;
    }
    job->path = *path;
    start(job);
    return id;
  }

  void cancel(RequestId id) override {
    // Erasing the handler is what silences the request: poll() skips notices whose id it cannot
    // find. The flags below merely stop the transfer early.
    handlers_.erase(id);
    std::lock_guard lock(mutex_);
    for (auto& j : queue_)
      if (j->id == id) j->cancelled = true;
    if (auto it = running_.find(id); it != running_.end()) it->second->cancelled = true;
  }

  void poll() override {
    std::deque<Notice> out;
    {
      std::lock_guard lock(mutex_);
      // Taking the whole batch keeps the lock short and leaves it free during callbacks. They may
      // call get() or cancel(), which lock the same non-recursive mutex.
      out.swap(done_);
    }
    for (auto& n : out) {
      auto it = handlers_.find(n.id);
      if (it == handlers_.end()) continue;  // cancelled
      const bool last = n.last;
      if (it->second.done) {
        // Moved out and erased before the call, so the request no longer counts as pending inside
        // its own callback.
        auto fn = std::move(it->second.done);
        handlers_.erase(it);
        fn(n.response);
      } else if (it->second.notice) {
        // A notice before the last is delivered through a copy, because the callback may cancel
        // its own id and so destroy the stored function while it runs.
        auto fn = last ? std::move(it->second.notice) : it->second.notice;
        if (last) handlers_.erase(it);
        fn(n.notice);  // may cancel or start requests: the map is not held across the call
      }
    }
  }

  std::size_t pending() const override { return handlers_.size(); }
  bool isPending(RequestId id) const override { return handlers_.count(id) > 0; }

 private:
  // Shared by the queue or running map and the worker that runs it. The cancelled flag is atomic
  // because curl callbacks read it without the lock while the engine thread may set it.
  struct Job {
    RequestId id = 0;
    std::string url, fileName, path;
    RequestOptions opts;
    bool isDownload = false, progress = false;
    std::atomic<bool> cancelled{false};
    // worker-side progress state
    std::string body;
    std::FILE* file = nullptr;
    std::size_t received = 0;
    bool tooLarge = false;
    std::int64_t lastNow = -1, lastTotal = -1;
    void* handle = nullptr;  // the transfer's curl handle while it runs
  };
  struct Notice {
    RequestId id = 0;
    bool last = false;
    bool isProgress = false;
    HttpResponse response;
    DownloadNotice notice;
  };
  struct Handlers {
    std::function<void(const HttpResponse&)> done;
    std::function<void(const DownloadNotice&)> notice;
  };

  // Ends a request that never reaches a worker. Both the response and the download notice are
  // filled in, since get() and download() both come here and poll() picks the half that fits the
  // handler.
  void refuse(const std::shared_ptr<Job>& job, const std::string& why) {
    print(why);
    Notice n;
    n.id = job->id;
    n.last = true;
    n.response.isError = true;
    n.response.error = why;
    n.notice.phase = DownloadNotice::Phase::Ended;
    n.notice.isError = true;
    n.notice.error = why;
    n.notice.url = job->url;
    n.notice.fileName = job->fileName;
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(n));
  }

  void start(const std::shared_ptr<Job>& job) {
    if (!isHttpsUrl(job->url)) {
      refuse(job, "[HTTP] Refused an address that is not https: " + job->url);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(job);
      // Threads are made on demand, up to the limit, when waiting workers are fewer than queued
      // jobs. With one idle worker, a first job starts no thread (1 < 1 fails), but a second
      // queued before that worker wakes does (1 < 2).
      if (static_cast<int>(threads_.size()) < std::max(1, settings_.workers) &&
          idle_ < static_cast<int>(queue_.size()))
        threads_.emplace_back([this] { workerLoop(); });
    }
    wake_.notify_one();
  }

  void push(Notice n) {
    std::lock_guard lock(mutex_);
    // Progress is coalesced: a newer count replaces one not yet handed out.
    if (n.isProgress && !done_.empty() && done_.back().id == n.id && done_.back().isProgress) {
      done_.back() = std::move(n);
      return;
    }
    done_.push_back(std::move(n));
  }

  void workerLoop() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        // The condition is tested under the lock before sleeping, so a job queued before this
        // thread first waits is not missed.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        // Tested before the queue, so shutdown does not start jobs still waiting.
        if (stopping_) return;
        job = queue_.front();
        queue_.pop_front();
        // No end notice is needed: cancel() has already removed the handler, or the client is
        // shutting down.
        if (job->cancelled) continue;
        // While listed here, the job can still be reached by cancel() and the destructor.
        running_[job->id] = job;
      }
      run(*job);
      std::lock_guard lock(mutex_);
      running_.erase(job->id);
    }
  }

  // Returning a count other than the one offered makes curl fail the transfer. The limit is tested
  // before the block is stored: with maxBytes 100 and 90 received, a block of 20 is rejected whole
  // and received stays 90.
  static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto& job = *static_cast<Job*>(user);
    const std::size_t n = size * count;
    if (job.cancelled) return 0;
    if (job.received + n > job.opts.maxBytes) {
      job.tooLarge = true;
      return 0;
    }
    job.received += n;
    if (job.file) return std::fwrite(data, 1, n, job.file) == n ? n : 0;
    job.body.append(data, n);
    return n;
  }

  // A non-zero return aborts the transfer. curl also calls this while no data moves, so a cancel
  // takes effect on a stalled connection too; the comparison with the last counts keeps those idle
  // calls from producing notices.
  static int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& ctx = *static_cast<std::pair<CurlHttp*, Job*>*>(user);
    auto& job = *ctx.second;
    if (job.cancelled) return 1;
    if (job.isDownload && job.progress && now > 0 && (now != job.lastNow || total != job.lastTotal)) {
      job.lastNow = now;
      job.lastTotal = total;
      Notice n;
      n.id = job.id;
      n.isProgress = true;
      n.notice.phase = DownloadNotice::Phase::Progress;
      // The status as far as it is known: an error page's bytes are not the file's progress.
      long status = 0;
      if (job.handle) curl_easy_getinfo(static_cast<CURL*>(job.handle), CURLINFO_RESPONSE_CODE, &status);
      n.notice.status = static_cast<int>(status);
      n.notice.bytesTransferred = now;
      n.notice.bytesEstimated = total;
      n.notice.url = job.url;
      n.notice.fileName = job.fileName;
      ctx.first->push(std::move(n));
    }
    return 0;
  }

  // Runs one transfer to its end on a worker thread, blocking it. Whatever happens, setup failures
  // included, control reaches the single push at the bottom, so each job run yields exactly one
  // last notice.
  void run(Job& job) {
    // One side file per request: two owners may fetch the same file at once.
    const std::string part = job.path + ".part" + std::to_string(job.id);
    if (job.isDownload) {
      Notice began;
      began.id = job.id;
      began.notice.phase = DownloadNotice::Phase::Began;
      began.notice.url = job.url;
      began.notice.fileName = job.fileName;
      push(std::move(began));
      std::error_code ec;
      // A failure here is not examined, because it shows up as fopen failing on the next line.
      std::filesystem::create_directories(std::filesystem::path(job.path).parent_path(), ec);
      job.file = std::fopen(part.c_str(), "wb");
    }
    CURL* c = curl_easy_init();
    std::pair<CurlHttp*, Job*> ctx{this, &job};
    char errbuf[CURL_ERROR_SIZE] = {0};
    // Stays in place if no handle or side file could be made, so the skipped transfer counts as
    // failed.
    CURLcode rc = CURLE_FAILED_INIT;
    long status = 0;
    curl_off_t length = -1;
    if (c && (!job.isDownload || job.file)) {
      curl_easy_setopt(c, CURLOPT_URL, job.url.c_str());
      curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
      // Redirects are held to https as well, so a server cannot send the request on to a plain
      // http address.
      curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
      curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
      // Keeps curl from using signals for time-outs, which is needed when transfers run on several
      // threads.
      curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
      curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, job.opts.connectTimeoutMs);
      curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, job.opts.timeoutMs);
      if (job.opts.stallMs > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // curl counts this in whole seconds and takes 0 as no limit, hence the floor of 1: 30000
        // ms gives 30, 2500 gives 2, and 500 gives 1 instead of switching the check off.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, job.opts.stallMs / 1000));
      }
      // Rejects an answer by its declared length before the body is read; onWrite covers answers
      // that declare none.
      curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.opts.maxBytes));
      curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlHttp::onWrite);
      curl_easy_setopt(c, CURLOPT_WRITEDATA, &job);
      // The progress callback is called only with this switched off, and cancelling depends on
      // that callback.
      curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CurlHttp::onProgress);
      curl_easy_setopt(c, CURLOPT_XFERINFODATA, &ctx);
      if (!settings_.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, settings_.caFile.c_str());
      job.handle = c;
      rc = curl_easy_perform(c);
      job.handle = nullptr;
      curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
      curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    }
    if (c) curl_easy_cleanup(c);

    bool failed = rc != CURLE_OK;
    std::string error;
    // Our own reasons come first, since curl reports a stop from a callback only as an aborted or
    // failed write.
    if (job.cancelled) error = "cancelled";
    else if (job.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
      error = "answer larger than " + std::to_string(job.opts.maxBytes) + " bytes";
    else if (failed) error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    else if (length >= 0 && static_cast<curl_off_t>(job.received) != length) {
      // Reached only when the server declared a length; -1 means unknown and skips the comparison.
      // A declared 1000 with 900 received fails here even though curl reported success.
      failed = true;
      error = "answer cut short";
    }
    // Replaces the generic initialisation error left in rc with the actual cause.
    if (job.isDownload && !job.file) {
      failed = true;
      error = "cannot write " + job.fileName;
    }
    if (!error.empty()) failed = true;

    Notice n;
    n.id = job.id;
    n.last = true;
    if (job.isDownload) {
      bool ok = true;
      // Buffered bytes may be written only on close, so a full disk can first show here. The file
      // must also be closed before the rename.
      if (job.file) ok = std::fclose(job.file) == 0;
      job.file = nullptr;
      if (!failed && !ok) {
        failed = true;
        error = "cannot write " + job.fileName;
      }
      std::error_code ec;
      // An HTTP status such as 404 is not a failure: the notice carries it with isError false, but
      // the side file is discarded and the target stays as it was.
      if (!failed && status >= 200 && status < 300) {
        // The side file sits in the target's own directory, so this is a rename within one file
        // system and no copying is involved.
        std::filesystem::rename(part, job.path, ec);
        if (ec) {
          failed = true;
          error = "cannot write " + job.fileName;
        }
      }
      // Clears the side file after a failure or a non-2xx answer; after a successful rename there
      // is nothing left to remove.
      std::filesystem::remove(part, ec);
      n.notice.phase = DownloadNotice::Phase::Ended;
      n.notice.isError = failed;
      n.notice.status = failed ? 0 : static_cast<int>(status);
      n.notice.error = error;
      n.notice.url = job.url;
      n.notice.fileName = job.fileName;
      n.notice.bytesTransferred = static_cast<std::int64_t>(job.received);
      n.notice.bytesEstimated = length;
    } else {
      n.response.isError = failed;
      n.response.status = failed ? 0 : static_cast<int>(status);
      n.response.error = error;
      if (!failed) n.response.body = std::move(job.body);
    }
    push(std::move(n));
  }

  HttpSettings settings_;
  RequestId nextId_ = 1;
  std::map<RequestId, Handlers> handlers_;  // engine thread only

  // Guards the queue, the running jobs, the finished notices, the idle count and the stop flag,
  // which engine thread and workers share.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::map<RequestId, std::shared_ptr<Job>> running_;
  std::deque<Notice> done_;
  std::vector<std::thread> threads_;
  int idle_ = 0;
  bool stopping_ = false;
};

}  // namespace

std::unique_ptr<Http> makeCurlHttp(const HttpSettings& settings) { return std::make_unique<CurlHttp>(settings); }

// ---- HttpRequests ----

std::shared_ptr<Http> HttpRequests::bind() {
  if (!hasEngine()) return nullptr;
  auto h = engine().httpHandle().lock();
  // Each client numbers its requests from 1, so an old id kept past a change of client could
  // cancel someone else's request on the new one.
  if (h != http_.lock()) ids_.clear();  // ids of a gone client mean nothing
  http_ = h;
  return h;
}

RequestId HttpRequests::get(const std::string& url, std::function<void(const HttpResponse&)> done,
                            const RequestOptions& opts) {
  auto h = bind();
  if (!h) return 0;
  auto id = h->get(url, std::move(done), opts);
  // Refused requests are recorded too, since their error notice is still to come.
  ids_.push_back(id);
  return id;
}

RequestId HttpRequests::download(const std::string& url, const std::string& fileName, BaseDir dir,
                                 std::function<void(const DownloadNotice&)> notice, bool progress,
                                 const RequestOptions& opts) {
  auto h = bind();
  if (!h) return 0;
  auto id = h->download(url, fileName, dir, std::move(notice), progress, opts);
  ids_.push_back(id);
  return id;
}

void HttpRequests::cancel(RequestId id) {
  // Goes to the client that issued the ids, not to the current engine's. If that client is gone,
  // only the list is tidied.
  if (auto h = http_.lock()) h->cancel(id);
  std::erase(ids_, id);
}

// Delivered requests stay in the list until this call prunes them, so it changes state although it
// reads like a query.
bool HttpRequests::empty() {
  auto h = http_.lock();
  if (!h) ids_.clear();
  else std::erase_if(ids_, [&](RequestId id) { return !h->isPending(id); });
  return ids_.empty();
}

void HttpRequests::cancelAll() {
  if (auto h = http_.lock())
    for (auto id : ids_) h->cancel(id);
  ids_.clear();
}

}  // namespace pf
