// The XML reader and writer on a generated book file of about 5 MB, and the same text parsed
// into a DOM by pugixml for comparison (goal: our reader within twice pugixml's wall time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/log.h"
#include "util/xmlparser.h"

#ifdef NOLU_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

const std::string& bookText() {
  static const std::string text = [] {
    const char* langs[] = {"en", "es", "pt", "it", "de", "ru"};
    std::string s = "<?xml version=\"1.0\"?>\n<book id=\"1\">\n\t<title>\n";
    for (const char* l : langs)
      s += std::string("\t\t<translation lang=\"") + l + "\">The little fox &amp; the moon</translation>\n";
    s += "\t</title>\n\t<scenes>\n";
    for (int sc = 0; s.size() < 5 * 1000 * 1000; ++sc) {
      s += "\t\t<scene id=\"scene" + std::to_string(sc) + "\" type=\"book\" browse=\"true\" pages=\"3\">\n";
      for (int layer = 0; layer < 4; ++layer) {
        s += "\t\t\t<layer id=\"layer" + std::to_string(layer) + "\" parallax=\"0." + std::to_string(layer) + "\">\n";
        for (int it = 0; it < 8; ++it) {
          std::string id = "item" + std::to_string(sc) + "_" + std::to_string(layer) + "_" + std::to_string(it);
          s += "\t\t\t\t<item id=\"" + id + "\" type=\"image\" x=\"" + std::to_string(100 + it * 37) +
               "\" y=\"" + std::to_string(200 + layer * 51) +
               "\" width=\"320\" height=\"240\" image=\"images/" + id +
               ".png\" actions=\"tap:(playAnimation),[" + id + "|other],[bounce|500];enterPage:(show)\">\n";
          s += "\t\t\t\t\t<transitions>\n";
          s += "\t\t\t\t\t\t<transition id=\"in\" time=\"400\" delay=\"100\" easing=\"outQuad\" x=\"10\" alpha=\"1\" />\n";
          s += "\t\t\t\t\t\t<transition id=\"out\" time=\"300\" easing=\"inQuad\" xscale=\"0.8\" yscale=\"0.7\" />\n";
          s += "\t\t\t\t\t</transitions>\n\t\t\t\t</item>\n";
        }
        s += "\t\t\t\t<item id=\"text" + std::to_string(layer) + "\" type=\"text\" font=\"CoopBlack\" size=\"36\">\n";
        s += "\t\t\t\t\t<paragraph>\n";
        for (const char* l : langs)
          s += std::string("\t\t\t\t\t\t<translation lang=\"") + l +
               "\">Once upon a time a fox looked at the moon and said &quot;hello&quot; &#x2014; "
               "\xC3\xA9t\xC3\xA9 &lt;3</translation>\n";
        s += "\t\t\t\t\t</paragraph>\n\t\t\t\t</item>\n";
        s += "\t\t\t</layer>\n";
      }
      s += "\t\t</scene>\n";
    }
    s += "\t</scenes>\n</book>\n";
    return s;
  }();
  return text;
}

double mb(std::size_t bytes) { return static_cast<double>(bytes) / 1e6; }

void BM_XmlParse(benchmark::State& state) {
  const std::string& text = bookText();
  nolu::XmlParser p;
  for (auto _ : state) {
    auto root = p.ParseXmlText(text);
    if (!root) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["MB"] = mb(text.size());
}
BENCHMARK(BM_XmlParse)->Unit(benchmark::kMillisecond);

void BM_XmlWrite(benchmark::State& state) {
  nolu::XmlParser p;
  auto root = p.ParseXmlText(bookText());
  const auto& book = *root->child("book");
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = p.toString(book);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_XmlWrite)->Unit(benchmark::kMillisecond);

#ifdef NOLU_HAVE_PUGIXML
// Both readers get a heap that keeps its pages between runs, as in an app that reads books
// again and again: otherwise whichever reader runs after the other's large frees pays for fresh
// pages, and the ratio measures the allocator's state rather than the readers.
void keepHeapWarm() {
#if defined(__GLIBC__)
  static bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return true;
  }();
  (void)done;
#endif
}

void BM_PugiParse(benchmark::State& state) {
  keepHeapWarm();
  const std::string& text = bookText();
  for (auto _ : state) {
    pugi::xml_document doc;
    auto r = doc.load_buffer(text.data(), text.size());
    if (!r) state.SkipWithError("pugixml parse failed");
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugiParse)->Unit(benchmark::kMillisecond);

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both readers in turn on the same text, each including the release of its tree; "ratio" is
// our wall time over pugixml's (goal: <= 2), "cpu_ratio" the same in thread CPU time.
void BM_XmlParseVsPugi(benchmark::State& state) {
  keepHeapWarm();
  const std::string& text = bookText();
  nolu::XmlParser p;
  auto ourParse = [&] {
    auto root = p.ParseXmlText(text);
    benchmark::DoNotOptimize(root);
  };
  auto pugiParse = [&] {
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    benchmark::DoNotOptimize(doc);
  };
  ourParse();  // untimed: both start with their memory in use once
  pugiParse();
  double ours = 0, pugiTime = 0, oursCpu = 0, pugiCpu = 0;
  for (auto _ : state) {
    double w0 = wallSeconds(), c0 = threadSeconds();
    ourParse();
    double w1 = wallSeconds(), c1 = threadSeconds();
    pugiParse();
    double w2 = wallSeconds(), c2 = threadSeconds();
    ours += w1 - w0;
    pugiTime += w2 - w1;
    oursCpu += c1 - c0;
    pugiCpu += c2 - c1;
  }
  double total = mb(text.size()) * static_cast<double>(state.iterations());
  state.counters["ours_MB/s"] = total / ours;
  state.counters["pugixml_MB/s"] = total / pugiTime;
  state.counters["ratio"] = ours / pugiTime;
  state.counters["cpu_ratio"] = oursCpu / pugiCpu;
}
BENCHMARK(BM_XmlParseVsPugi)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
