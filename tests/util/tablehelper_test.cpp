/*
 * Checks the list and table helpers: splitting, shuffling, searching, removing, printing and
 * copying. The shuffle tests share one global random generator, so they first choose it, either
 * the built-in one with a seed or a scripted one, and only then deal. The printing and copying
 * tests build nested values whose records can be shared or can contain themselves, and compare
 * record pointers to tell a copy from the same record.
 */
#include "util/tablehelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/random.h"

namespace nolu {
namespace {

using V = std::vector<std::string>;

TEST(TableHelper, Explode) {
  // Separators are plain text, not patterns: "%." splits only where both characters stand. Matches
  // are taken from the left, so ":::" splits at its first two colons and leaves ":c". Empty pieces
  // are kept, also at the end.
  struct Case {
    const char* sep;
    const char* text;
    V pieces;
  } cases[] = {
      {",", "a,,b,", {"a", "", "b", ""}},
      {",", "", {""}},
      {",", "abc", {"abc"}},
      {"|", "x|y|z", {"x", "y", "z"}},
      {"%.", "a%.b.c", {"a", "b.c"}},
      {"::", "a::b:::c", {"a", "b", ":c"}},
  };
  for (const auto& c : cases) {
    auto r = TableHelper::explode(c.sep, c.text);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(*r, c.pieces) << c.sep << " " << c.text;
  }
  // An empty separator gives no result at all, which differs from a list with one piece.
  EXPECT_FALSE(TableHelper::explode("", "abc"));
}

TEST(TableHelper, UnsortedTableIsNeverTheIdentity) {
  pf::setRandom(nullptr);
  pf::random().seed(7);
  // One number has no other order, so here the identity is allowed; drawing again would never end.
  EXPECT_EQ(TableHelper::unsortedTable(1), std::vector<int>{1});
  EXPECT_TRUE(TableHelper::unsortedTable(0).empty());
  EXPECT_TRUE(TableHelper::unsortedTable(-3).empty());
  std::set<std::vector<int>> seen;
  // Three numbers have 3! = 6 orders and the identity is barred, which leaves the 5 expected
  // below; 600 deals are plenty to meet each of them.
  for (int i = 0; i < 600; ++i) {
    auto r = TableHelper::unsortedTable(3);
    EXPECT_NE(r, (std::vector<int>{1, 2, 3}));
    auto sorted = r;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    seen.insert(r);
    EXPECT_EQ(TableHelper::unsortedTable(2), (std::vector<int>{2, 1}));
  }
  EXPECT_EQ(seen.size(), 5u);  // every other order turns up
  auto big = TableHelper::unsortedTable(40);
  std::sort(big.begin(), big.end());
  for (int i = 0; i < 40; ++i) EXPECT_EQ(big[i], i + 1);
}

TEST(TableHelper, UnsortedTableRedrawsTheIdentity) {
  // Always drawing the first pool position gives 1, 2, 3 first: it must be drawn again.
  pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{1, 1, 1, 3, 1, 1}));
  // Draws 1, 1, 1 take 1 from {1,2,3}, 2 from {2,3} and 3 from {3}: the identity, so it is
  // dropped. Draws 3, 1, 1 then take 3, 1 and 2. The last number uses up a draw too, three per
  // attempt.
  EXPECT_EQ(TableHelper::unsortedTable(3), (std::vector<int>{3, 1, 2}));
  // The generator is global, so the scripted one must not stay for later tests.
  pf::setRandom(nullptr);
}

TEST(TableHelper, UnsortedTableDealsAsTakingTheKthLeftAndScalesToBigCounts) {
  // The deal of a seeded generator is the one drawing the k-th number still left gives, so
  // scripted tests and seeds deal what they always dealt.
  pf::setRandom(nullptr);
  // The plain way to deal, slow because each erase shifts the rest of the pool. It has to draw
  // with the same bounds in the same order as the helper, or equal seeds would give different
  // deals.
  auto reference = [](int n) {
    std::vector<int> pool, out;
    for (int i = 1; i <= n; ++i) pool.push_back(i);
    while (!pool.empty()) {
      const int at = pf::random().integer(1, static_cast<int>(pool.size()));
      out.push_back(pool[static_cast<std::size_t>(at - 1)]);
      pool.erase(pool.begin() + (at - 1));
    }
    return out;
  };
  for (int n : {2, 3, 5, 8, 17, 64, 100, 1000}) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      pf::random().seed(seed);
      auto expected = reference(n);
      bool identity = true;
      for (int i = 0; i < n && identity; ++i) identity = expected[static_cast<std::size_t>(i)] == i + 1;
      if (identity) continue;  // drawn again: another test covers that
      // Seeding again makes the helper see the very draws the reference used.
      pf::random().seed(seed);
      auto got = TableHelper::unsortedTable(n);
      EXPECT_EQ(got, expected) << "n " << n << " seed " << seed;
    }
  }
  pf::random().seed(3);
  // Erasing from a pool would move about n²/4 numbers, some 10^12 for this count, so only a faster
  // method finishes in reasonable time.
  auto big = TableHelper::unsortedTable(2'000'000);  // a book's huge count deals in moments
  ASSERT_EQ(big.size(), 2'000'000u);
  // One slot more than there are numbers, so that a number is its own index and slot 0 stays
  // unused.
  std::vector<char> seen(big.size() + 1, 0);
  for (int v : big) {
    // The range check comes first because the number is used as an index next. The right length,
    // range and no repeats together prove that every number was dealt once.
    ASSERT_TRUE(v >= 1 && v <= 2'000'000);
    ASSERT_FALSE(seen[static_cast<std::size_t>(v)]);
    seen[static_cast<std::size_t>(v)] = 1;
  }
}

TEST(TableHelper, UnsortTableAndRandomNotRepeated) {
  pf::setRandom(nullptr);
  EXPECT_EQ(TableHelper::unsortTable(V{"a", "b"}), (V{"b", "a"}));
  EXPECT_EQ(TableHelper::unsortTable(V{"a"}), V{"a"});
  EXPECT_TRUE(TableHelper::unsortTable(V{}).empty());
  EXPECT_FALSE(TableHelper::randomNotRepeated({1, 2, 3}, 3));
  // Of 1 to 4 only 2 is not in the list, so the answer is fixed whatever is drawn.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(TableHelper::randomNotRepeated({1, 3, 4}, 4), 2);
  EXPECT_FALSE(TableHelper::randomNotRepeated({}, 0));
}

TEST(TableHelper, IndexOfAndRemoveItem) {
  // Positions count from 1, and the first match is given: 7 stands at 2 and 3.
  EXPECT_EQ(TableHelper::indexOf(std::vector<int>{5, 7, 7}, 7), 2);
  EXPECT_FALSE(TableHelper::indexOf(std::vector<int>{5}, 6));
  pf::Value list(pf::List{"a", 2, "a"});
  EXPECT_EQ(TableHelper::indexOf(list, pf::Value("a")), 1);
  EXPECT_EQ(TableHelper::indexOf(list, pf::Value(2)), 2);
  // The number 2 and the text "2" are different items.
  EXPECT_FALSE(TableHelper::indexOf(list, pf::Value("2")));
  EXPECT_FALSE(TableHelper::indexOf(pf::Value("text"), pf::Value("t")));
  std::vector<std::string> v{"x", "y", "x"};
  EXPECT_TRUE(TableHelper::removeItem(v, "x"));
  EXPECT_EQ(v, (V{"y", "x"}));
  EXPECT_FALSE(TableHelper::removeItem(v, "z"));
  EXPECT_TRUE(TableHelper::removeItem(*list.list(), pf::Value(2)));
  EXPECT_EQ(list.list()->size(), 2u);
}

TEST(TableHelper, TostringForms) {
  EXPECT_EQ(TableHelper::tostring(pf::Value(pf::List{"a", 2})), "{\"a\",2}");
  EXPECT_EQ(TableHelper::tostring(pf::Value(pf::Record{{"id", "x"}})), "{id=\"x\"}");
  EXPECT_EQ(TableHelper::tostring(pf::Value(pf::Record{{"a b", 1.5}})), "{[\"a b\"]=1.5}");
  // Keys "1" and "3" are read as positions. The run from 1 is written without keys and breaks off
  // at the missing 2, so 3 needs its key; the nil in the next check leaves the same gap.
  EXPECT_EQ(TableHelper::tostring(pf::Value(pf::Record{{"1", "a"}, {"3", "c"}})), "{\"a\",[3]=\"c\"}");
  EXPECT_EQ(TableHelper::tostring(pf::Value(pf::List{"a", nullptr, "c"})), "{\"a\",[3]=\"c\"}");
  // Double quotes inside a text make single quotes the outer ones. When both kinds occur, as in
  // the next check, the outer ones are double and the inner double ones are escaped.
  EXPECT_EQ(TableHelper::val_to_str(pf::Value("say \"hi\"")), "'say \"hi\"'");
  EXPECT_EQ(TableHelper::val_to_str(pf::Value("it's \"x\"\n")), "\"it's \\\"x\\\"\\n\"");
  EXPECT_EQ(TableHelper::val_to_str(pf::Value(true)), "true");
  EXPECT_EQ(TableHelper::val_to_str(pf::Value()), "nil");
  EXPECT_EQ(TableHelper::val_to_str(pf::Value(0.1)), "0.1");
  EXPECT_EQ(TableHelper::key_to_str(pf::Value("_ok9")), "_ok9");
  EXPECT_EQ(TableHelper::key_to_str(pf::Value("9no")), "[\"9no\"]");
  EXPECT_EQ(TableHelper::key_to_str(pf::Value(2)), "[2]");
  EXPECT_EQ(TableHelper::tostring(pf::Value(pf::Record{{"n", pf::Record{{"k", pf::List{1}}}}})), "{n={k={1}}}");
  // A table inside itself still gives an end.
  pf::Value self(pf::Record{});
  (*self.record())["me"] = self;
  EXPECT_EQ(TableHelper::tostring(self), "{me={...}}");
  // Emptying the record breaks the loop in which it holds itself.
  self.record()->clear();
}

TEST(TableHelper, CopyAndLength) {
  pf::Value shared(pf::Record{{"v", 1}});
  pf::Value t(pf::Record{{"a", shared}, {"b", shared}, {"c", "x"}});
  EXPECT_EQ(TableHelper::getLength(t), 3u);
  EXPECT_EQ(TableHelper::getLength(pf::Value(pf::List{1, 2})), 2u);
  EXPECT_TRUE(TableHelper::copy(pf::Value()).isNil());

  auto flat = TableHelper::copy(t);
  EXPECT_NE(flat.record(), t.record());
  // A flat copy has its own outer record but still shares the inner ones.
  EXPECT_EQ(flat["a"].record(), shared.record());

  auto deep = TableHelper::copy(t, true);
  EXPECT_NE(deep["a"].record(), shared.record());
  // The record under both "a" and "b" is copied once, so the two keys share one record in the copy
  // as well.
  EXPECT_EQ(deep["a"].record(), deep["b"].record());
  EXPECT_EQ(deep["a"]["v"].asInt(), 1);

  pf::Value cyc(pf::Record{});
  (*cyc.record())["me"] = cyc;
  auto c2 = TableHelper::copy(cyc, true);
  // The loop in the copy closes on the copy and does not lead back to the original.
  EXPECT_EQ(c2["me"].record(), c2.record());
  cyc.record()->clear();
  c2.record()->clear();
}

}  // namespace
}  // namespace nolu
