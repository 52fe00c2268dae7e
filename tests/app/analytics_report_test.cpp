// `stomptown analytics`: reading the event file, skipping what is not an event, the funnel.
#include "app/analytics_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/local_sdks.h"

namespace {

using state::AnimalKind;
using state::Map;

// Checks how lines of event text turn into a report. Single lines go through ParseEventLine, whole
// texts through BuildAnalyticsReport, pieces of text through AnalyticsReportBuilder (Add as often
// as needed, then Finish), and files through RunAnalyticsCommand. Line supplies complete events
// with a fixed time and a closing newline, so only run, sequence and name differ between them. It
// does not escape its arguments: a name with a quote or a backslash has to be written out by hand,
// or come from LocalAnalytics, whose file the last test reads back.
std::string Line(const std::string& run, int seq, const std::string& name) {
  return "{\"time\":\"2026-12-23T18:25:47.123Z\",\"run\":\"" + run + "\",\"seq\":" + std::to_string(seq) +
         ",\"name\":\"" + name + "\"}\n";
}

TEST(AnalyticsReport, ReadsEventLinesAndRefusesOtherShapes) {
  struct Case {
    std::string line;
    bool event;
  };
  // The two accepted lines show that key order, spaces and extra keys with nested values do not
  // matter. The refused ones are a missing name, a sequence that is a string or a fraction, text
  // after the closing brace, an unterminated string, a plain log line, an array and an empty line.
  const Case cases[] = {
      {R"({"time":"t","run":"r","seq":1,"name":"main_menu"})", true},
      {R"( { "name" : "a\"b\u00e9" , "seq" : 7 , "run" : "r" , "time" : "t", "extra": [1, {"x": null}] } )",
       true},
      {R"({"time":"t","run":"r","seq":1})", false},
      {R"({"time":"t","run":"r","seq":"1","name":"x"})", false},
      {R"({"time":"t","run":"r","seq":1.5,"name":"x"})", false},
      {R"({"time":"t","run":"r","seq":1,"name":"x"} trailing)", false},
      {R"({"time":"t","run":"r","seq":1,"name":"x)", false},
      {"2026-12-23T18:25:47Z INFO ADS: not an event", false},
      {"[]", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // A fresh event for each case, so nothing filled in by an earlier line carries over.
    app::EventLine event;
    EXPECT_EQ(app::ParseEventLine(c.line, event), c.event) << c.line;
  }
  app::EventLine event;
  ASSERT_TRUE(app::ParseEventLine(cases[1].line, event));
  EXPECT_EQ(event.name, "a\"b\xc3\xa9");
  EXPECT_EQ(event.sequence, 7);
}

TEST(AnalyticsReport, CountsEventsAndBuildsTheFunnelPerKindMapAndLevel) {
  // Seven complete events of run a and five of run b make the 12. "not json" ends in a newline and
  // is foreign; the last piece has no newline and is torn. dinocity_gmply03 counts as an event,
  // but its leading zero keeps it out of the funnel.
  const std::string text =
      Line("a", 1, "main_menu") + Line("a", 2, "dino_citylv3") + Line("a", 3, "dinocity_gmply3") +
      Line("a", 4, "game_play") + Line("a", 5, "fail") + Line("a", 6, "dinocity_gmply3") +
      Line("a", 7, "dinocity_cmp4") + Line("b", 1, "fail") + Line("b", 2, "grilla_rurallv0") +
      Line("b", 3, "gorllavilg_gmply0") + Line("b", 4, "tigervil_cmp10") + Line("b", 5, "dinocity_gmply03") +
      "not json\n" + R"({"time":"t","run":"b","seq":6,"na)";
  const app::AnalyticsReport report = app::BuildAnalyticsReport(text);
  EXPECT_EQ(report.runs, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(report.events, 12);
  EXPECT_EQ(report.foreignLines, 1);
  EXPECT_EQ(report.tornLines, 1);
  EXPECT_EQ(report.counts.at("dinocity_gmply3"), 2);
  EXPECT_EQ(report.counts.at("fail"), 2);
  EXPECT_EQ(report.unattributedFailures, 1);  // run b failed before it started a level
  ASSERT_EQ(report.funnel.size(), 3u);
  const app::FunnelRow& dino = report.funnel[0];
  EXPECT_EQ(std::tie(dino.kind, dino.map, dino.level), std::make_tuple(AnimalKind::Dino, Map::City, 3));
  // Started is 2 because run a has dinocity_gmply3 twice; run b's gmply03 adds nothing. "fail"
  // names no level, so it goes to the level its run had started: event 5 of run a belongs to the
  // start at event 3, with game_play between them changing nothing.
  EXPECT_EQ(std::tie(dino.chosen, dino.started, dino.completed, dino.failed), std::make_tuple(1, 2, 1, 1));
  // The choice and the start spell the kind and the map differently (grilla_rural, gorllavilg),
  // yet both must land in this one row.
  const app::FunnelRow& gorilla = report.funnel[1];
  EXPECT_EQ(std::tie(gorilla.kind, gorilla.map, gorilla.level, gorilla.chosen, gorilla.started),
            std::make_tuple(AnimalKind::Gorilla, Map::Village, 0, 1, 1));
  // A completion carries the number of the level after the finished one: tigervil_cmp10 is level
  // 9, as dinocity_cmp4 above is level 3.
  const app::FunnelRow& tiger = report.funnel[2];  // the completion of the last level
  EXPECT_EQ(std::tie(tiger.kind, tiger.map, tiger.level, tiger.completed),
            std::make_tuple(AnimalKind::Tiger, Map::Village, 9, 1));

  // With a run given, the other run's events are left out of every figure checked here: 7 events
  // remain, and run b's early failure is gone too.
  const app::AnalyticsReport onlyA = app::BuildAnalyticsReport(text, "a");
  EXPECT_EQ(onlyA.events, 7);
  EXPECT_EQ(onlyA.unattributedFailures, 0);
}

// A level number is a 32-bit value; one past it, or a completion of a level below the lowest, is a
// name that is counted and has no funnel row.
TEST(AnalyticsReport, LevelNumbersOutOfRangeAreNamesWithoutALevel) {
  struct Case {
    const char* name;
    bool row;
    int level;
  };
  // A start carries its own level, so both ends of the 32-bit range give a row. A completion is
  // one higher than its level: -2147483647 gives the lowest value, and -2147483648 would fall
  // below it. The written number must itself fit, so cmp2147483648 is refused although one less
  // would fit. "-0" gives no row either.
  const Case cases[] = {
      {"dinocity_cmp-2147483648", false, 0},
      {"dinocity_cmp-2147483647", true, -2147483648},
      {"dinocity_gmply-2147483648", true, -2147483648},
      {"dinocity_gmply2147483647", true, 2147483647},
      {"dinocity_gmply2147483648", false, 0},
      {"dino_citylv99999999999999999999", false, 0},
      {"dinocity_cmp2147483648", false, 0},
      {"dinocity_cmp-0", false, 0},
  };
  for (const Case& c : cases) {
    const app::AnalyticsReport report = app::BuildAnalyticsReport(Line("r", 1, c.name));
    EXPECT_EQ(report.counts.at(c.name), 1) << c.name;
    // Must stop the test on a mismatch, since funnel[0] is read below.
    ASSERT_EQ(report.funnel.size(), c.row ? 1u : 0u) << c.name;
    if (c.row) {
      EXPECT_EQ(report.funnel[0].level, c.level) << c.name;
    }
  }
}

// The file is read in pieces; wherever they are cut, and however long a line is, the report is
// the one of the whole text, and a line past the limit is skipped and counted without being kept.
TEST(AnalyticsReport, AnyCutOfTheFileGivesTheSameReportAndLongLinesAreSkipped) {
  const std::string longName(100, 'x');
  // Line adds 63 characters to a one-letter run, a one-digit sequence and the name, so the long
  // name makes 163, while bearcity_gmply2 makes 78. The lone newline is an empty line, which none
  // of the counters below includes.
  const std::string text = Line("a", 1, "main_menu") + Line("a", 2, longName) + "\n" +
                           Line("b", 1, "bearcity_gmply2") + "not json\n" + Line("b", 2, "fail") +
                           R"({"time":"t","run":"b","seq":3,"na)";
  constexpr std::size_t kLimit = 120;  // the long name's line is past it, the others are not
  const app::AnalyticsReport whole = [&] {
    app::AnalyticsReportBuilder builder("", kLimit);
    builder.Add(text);
    return builder.Finish();
  }();
  EXPECT_EQ(whole.events, 3);
  EXPECT_EQ(whole.oversizedLines, 1);
  EXPECT_EQ(whole.foreignLines, 1);
  EXPECT_EQ(whole.tornLines, 1);
  ASSERT_EQ(whole.funnel.size(), 1u);
  EXPECT_EQ(whole.funnel[0].failed, 1);
  // One byte at a time splits every token; 119, 120 and 121 put the cuts just below, at and just
  // above the line limit.
  for (std::size_t size : {1, 2, 7, 64, 119, 120, 121}) {
    app::AnalyticsReportBuilder builder("", kLimit);
    for (std::size_t at = 0; at < text.size(); at += size)
      builder.Add(std::string_view(text).substr(at, size));
    EXPECT_EQ(builder.Finish(), whole) << "pieces of " << size;
  }
  // Both ends are included, so the first or the second piece is empty once; an empty Add must
  // change nothing.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    app::AnalyticsReportBuilder builder("", kLimit);
    builder.Add(std::string_view(text).substr(0, cut));
    builder.Add(std::string_view(text).substr(cut));
    EXPECT_EQ(builder.Finish(), whole) << "cut at " << cut;
  }
  app::AnalyticsReportBuilder builder("", kLimit);
  builder.Add(std::string(1000, '\0'));  // a last line past the limit is oversized, not torn
  const app::AnalyticsReport zeros = builder.Finish();
  EXPECT_EQ(std::tie(zeros.oversizedLines, zeros.tornLines), std::make_tuple(1, 0));
}

TEST(AnalyticsReport, TheCommandPrintsTextOrJsonAndReportsWhatIsMissing) {
  test::TemporaryFolder folder;
  const auto file = folder.Path() / "analytics.jsonl";
  std::ostringstream out, err;
  // The exit codes checked here: 0 for a printed report, 1 when there is no file or the run asked
  // for is not in it, 2 for an option that is unknown or lacks its value.
  EXPECT_EQ(app::RunAnalyticsCommand(file, {}, out, err), 1);
  EXPECT_NE(err.str().find("no event file"), std::string::npos);
  // The unnamed stream is destroyed at the end of this statement, so the lines are in the file
  // before the command opens it.
  std::ofstream(file) << Line("run-1", 1, "bear_citylv2") << Line("run-1", 2, "bearcity_gmply2");
  out.str("");
  EXPECT_EQ(app::RunAnalyticsCommand(file, {}, out, err), 0);
  EXPECT_NE(out.str().find("1 run, 2 events"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Bear     City         2        1        1          0       0"), std::string::npos)
      << out.str();
  // Emptied because the JSON is compared as a whole, final newline included; the text report would
  // still be in front of it.
  out.str("");
  EXPECT_EQ(app::RunAnalyticsCommand(file, {"--json", "--run", "run-1"}, out, err), 0);
  EXPECT_EQ(
      out.str(),
      R"({"runs":["run-1"],"events":2,"skipped":{"torn":0,"foreign":0,"oversized":0},"counts":{"bear_citylv2":1,"bearcity_gmply2":1},)"
      R"("funnel":[{"kind":"Bear","map":"City","level":2,"chosen":1,"started":1,"completed":0,"failed":0}],)"
      R"("unattributedFailures":0})"
      "\n");
  EXPECT_EQ(app::RunAnalyticsCommand(file, {"--run", "other"}, out, err), 1);
  EXPECT_EQ(app::RunAnalyticsCommand(file, {"--run"}, out, err), 2);
  EXPECT_EQ(app::RunAnalyticsCommand(file, {"--csv"}, out, err), 2);
}

TEST(AnalyticsReport, ReadsWhatTheLocalServiceWrites) {
  test::TemporaryFolder folder;
  const auto file = folder.Path() / "analytics.jsonl";
  {
    // The service lives only in this block, so the file is read after its writer is gone.
    engine::sdk::LocalAnalytics analytics({}, file, "r1");
    analytics.LogEvent("tiger_citylv0");
    // The newline in this name has to be escaped in the file: written raw it would cut the event
    // into two lines that are not events. The report must give back the original name.
    analytics.LogEvent("say \"hi\"\n");
  }
  const app::AnalyticsReport report = app::BuildAnalyticsReport([&] {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }());
  EXPECT_EQ(report.events, 2);
  EXPECT_EQ(report.foreignLines + report.tornLines, 0);
  EXPECT_EQ(report.counts.count("say \"hi\"\n"), 1u);
}

}  // namespace
