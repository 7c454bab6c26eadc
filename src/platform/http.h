#pragma once
// HTTP requests and file downloads. Transfers run on worker threads; their answers and notices
// wait until the engine's next frame and are handed out there, on the engine thread, so app
// code never sees another thread. Only https addresses are fetched.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/basedir.h"

namespace pf {

using RequestId = std::uint64_t;  // 0 is never a request

struct HttpResponse {
  bool isError = false;  // no answer: refused address, connection, time-out, size limit, cancel
  int status = 0;        // the HTTP status when an answer came
  std::string body;
  std::string error;     // why, when isError
};

struct DownloadNotice {
  enum class Phase { Began, Progress, Ended };
  Phase phase = Phase::Began;
  bool isError = false;  // set on the end notice of a failed transfer
  int status = 0;  // on progress notices as soon as the answer's head has come; 0 before
  std::int64_t bytesTransferred = 0;
  std::int64_t bytesEstimated = 0;  // 0 or less when the size is unknown
  std::string error;
  std::string url;
  std::string fileName;  // the target, in its base directory; written only by a whole 2xx answer
};

struct RequestOptions {
  std::size_t maxBytes = 4u << 20;  // lists and pictures; packs ask for more
  long timeoutMs = 20000;           // the whole transfer; 0 for none
  long connectTimeoutMs = 10000;
  long stallMs = 30000;             // a transfer that moves nothing for this long fails
};

struct HttpSettings {
  std::string caFile;  // extra certificate authorities (tests trust their own); empty: the system's
  int workers = 4;     // transfers at once; more wait their turn
};

class Http {
 public:
  virtual ~Http() = default;
  // GET; done runs once on the engine thread (never inside this call), unless cancelled.
  virtual RequestId get(const std::string& url, std::function<void(const HttpResponse&)> done,
                        const RequestOptions& opts = {}) = 0;
  // GET into a file: a start notice, progress notices when asked for (at most one per frame),
  // then one end notice. The body goes to a side file first and becomes fileName only when the
  // whole answer came with a 2xx status, so a cut transfer never leaves a partial file.
  virtual RequestId download(const std::string& url, const std::string& fileName, BaseDir dir,
                             std::function<void(const DownloadNotice&)> notice, bool progress = true,
                             const RequestOptions& opts = {}) = 0;
  // After this nothing more of the request is delivered. Unknown or finished ids are ignored.
  virtual void cancel(RequestId id) = 0;
  // Hands out what the workers finished; the engine calls it every frame.
  virtual void poll() = 0;
  // Requests not yet delivered in full.
  virtual std::size_t pending() const = 0;
  virtual bool isPending(RequestId id) const = 0;
};

// The libcurl client.
std::unique_ptr<Http> makeCurlHttp(const HttpSettings& settings = {});

// True for an address this client fetches ("https://..."; the scheme in any case).
bool isHttpsUrl(const std::string& url);

// An owner's requests: cancelled when it goes, so a closed popup or a destroyed screen gets no
// late answer. Not copyable; the engine it was used with may be gone first.
class HttpRequests {
 public:
  HttpRequests() = default;
  ~HttpRequests() { cancelAll(); }
  HttpRequests(const HttpRequests&) = delete;
  HttpRequests& operator=(const HttpRequests&) = delete;

  RequestId get(const std::string& url, std::function<void(const HttpResponse&)> done,
                const RequestOptions& opts = {});
  RequestId download(const std::string& url, const std::string& fileName, BaseDir dir,
                     std::function<void(const DownloadNotice&)> notice, bool progress = true,
                     const RequestOptions& opts = {});
  void cancel(RequestId id);
  void cancelAll();
  bool empty();  // nothing of this owner still on its way

 private:
  std::shared_ptr<Http> bind();
  std::weak_ptr<Http> http_;  // the engine's client the ids belong to
  std::vector<RequestId> ids_;
};

}  // namespace pf
