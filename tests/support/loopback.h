#pragma once
// A real HTTPS server on the loopback address for the network tests, with a certificate made
// for the run that the tests' client trusts; zip archives made in memory; a pump that runs
// engine frames until the network has answered, within a bounded wall-clock time.
#include <httplib.h>
#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/http.h"

namespace nolu::testing {

// The certificate and key, made once per test run with the openssl tool.
struct TestCertificate {
  std::string cert, key;
  static const TestCertificate& get() {
    static TestCertificate c = [] {
      namespace fs = std::filesystem;
      std::random_device rd;
      fs::path dir = fs::temp_directory_path() / ("nolu-cert-" + std::to_string(rd()));
      fs::create_directories(dir);
      TestCertificate t{(dir / "cert.pem").string(), (dir / "key.pem").string()};
      const std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                              " -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost"
                              " -keyout '" + t.key + "' -out '" + t.cert + "' >/dev/null 2>&1";
      if (std::system(cmd.c_str()) != 0) t.cert.clear();
      // The pair goes with the test process.
      static struct Remover {
        fs::path dir;
        ~Remover() {
          std::error_code ec;
          fs::remove_all(dir, ec);
        }
      } remover{dir};
      return t;
    }();
    return c;
  }
};

class LoopbackServer {
 public:
  LoopbackServer() : server_(TestCertificate::get().cert.c_str(), TestCertificate::get().key.c_str()) {
    // Built-in failures every test may use.
    server_.Get("/404", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("missing", "text/plain");
    });
    // Promises the whole body and sends half of it, then drops the connection.
    server_.Get(R"(/cut/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const std::size_t total = std::stoul(req.matches[1]);
      res.set_content_provider(total, "application/octet-stream",
                               [total](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset >= total / 2) return false;
                                 std::string half(total / 2, 'x');
                                 sink.write(half.data(), half.size());
                                 return true;
                               });
    });
    // Answers only when the test lets it (or after two seconds).
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(slowMutex_);
      slowCv_.wait_for(lock, std::chrono::seconds(2), [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    release();
    server_.stop();
    thread_.join();
  }

  // Serves fixed bytes at a path; serving the path again replaces them.
  void serve(const std::string& path, std::string body, std::string type = "application/octet-stream") {
    std::lock_guard lock(countMutex_);
    const bool fresh = bodies_.count(path) == 0;
    bodies_[path] = {std::move(body), std::move(type)};
    if (!fresh) return;
    server_.Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(countMutex_);
      ++counts_[path];
      res.set_content(bodies_[path].first, bodies_[path].second);
    });
  }
  // How many times a path given to serve was asked for.
  int count(const std::string& path) {
    std::lock_guard lock(countMutex_);
    return counts_[path];
  }
  httplib::SSLServer& server() { return server_; }
  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  void release() {
    {
      std::lock_guard lock(slowMutex_);
      released_ = true;
    }
    slowCv_.notify_all();
  }

  // A client that trusts this server's certificate, installed in the current engine.
  static void installClient() {
    pf::HttpSettings s;
    s.caFile = TestCertificate::get().cert;
    pf::engine().setHttp(pf::makeCurlHttp(s));
  }

 private:
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex slowMutex_;
  std::condition_variable slowCv_;
  bool released_ = false;
  std::mutex countMutex_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::pair<std::string, std::string>> bodies_;
};

// Runs engine frames until done() or the wall-clock limit; true when done.
inline bool pumpUntil(const std::function<bool()>& done, int wallMs = 3000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wallMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    pf::engine().advance(pf::kFrameMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs frames until the engine's client has delivered everything.
inline bool pumpNetwork(int wallMs = 3000) {
  return pumpUntil([] { return pf::engine().http().pending() == 0; }, wallMs);
}

struct ZipEntry {
  std::string name, data;
  bool link = false;  // a symbolic link whose target is data
};

// A zip archive of the entries, as bytes.
inline std::string makeZip(const std::vector<ZipEntry>& entries) {
  namespace fs = std::filesystem;
  std::random_device rd;
  const fs::path path = fs::temp_directory_path() / ("nolu-zip-" + std::to_string(rd()) + ".zip");
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  for (auto& e : entries) {
    zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    zip_int64_t idx = e.name.back() == '/' ? zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8)
                                           : zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (e.name.back() == '/') zip_source_free(src);
    if (e.link && idx >= 0)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  zip_close(z);
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  std::error_code ec;
  fs::remove(path, ec);
  return bytes;
}

}  // namespace nolu::testing
