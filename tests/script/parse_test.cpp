/*
 * Feeds script text to the parser and checks the commands and errors that come back; no command is
 * carried out. A Script holds both lists, so the first test reads a valid text by command index,
 * the second tries one bad line at a time, and the third goes through ParseFile. Because of the
 * indexes, a command inserted into the valid text shifts the numbers in the checks for those after
 * it.
 */
#include <gtest/gtest.h>

#include "script/script.h"

namespace {

TEST(ScriptParse, EveryCommandOfTheLanguage) {
  const script::Script parsed = script::Parse(
      "# a comment\n"
      "\n"
      "click Splash/PolicyPanel/Continue\n"
      "press Attack\n"
      "axis Vertical -0.5\n"
      "wait 3.5\n"
      "frames 10\n"
      "clock +24\n"
      "app pause\n"
      "ads fill=0.5 seed=7\n"
      "expect pref Earning 500\n"
      "expect active MainMenu/Canvas/MainMenu\n"
      "expect text HUD/Score Score: 0  \n"
      "expect scene MainMenu\n"
      "expect event main_menu\n"
      "expect log ADS: interstitial\n"
      "dump prefs\n"
      "expect inactive HUD/LevelFailed\n"
      "expect event fail 2\n"
      "play 300\n"
      "steer CityDino/Level1/Captors/Ranger 60.5\n",
      "run.txt");
  // Both checks assert, as the indexes below would read past the end of a shorter list. front() is
  // evaluated only on failure, when the list has an entry.
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  ASSERT_EQ(parsed.commands.size(), 19u);
  EXPECT_EQ(parsed.commands[0].line, 3);
  EXPECT_EQ(parsed.commands[2].number, -0.5);
  EXPECT_EQ(parsed.commands[5].number, 24);
  EXPECT_EQ(parsed.commands[7].words.front(), "fill=0.5,seed=7");
  EXPECT_EQ(parsed.commands[10].words.back(), "Score: 0");  // the rest of the line, trailing blanks gone
  EXPECT_EQ(parsed.commands[13].words.back(), "ADS: interstitial");
  EXPECT_EQ(parsed.commands[12].words.size(), 1u);  // expect event NAME: at least one
  // A given count adds a second word besides setting number, which tells "fail 2" from the bare
  // "main_menu" above.
  EXPECT_EQ(parsed.commands[16].words.size(), 2u);
  EXPECT_EQ(parsed.commands[16].number, 2);
  EXPECT_EQ(parsed.commands[17].op, script::Op::Play);
  EXPECT_EQ(parsed.commands[17].number, 300);
  EXPECT_EQ(parsed.commands[18].words.front(), "CityDino/Level1/Captors/Ranger");
  EXPECT_EQ(parsed.commands[18].number, 60.5);
  EXPECT_EQ(script::Where(parsed, parsed.commands[0]), "run.txt:3");
}

TEST(ScriptParse, EveryWrongLineIsReportedWithItsPlaceAndNothingRuns) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"click", "usage: click PATH"},
      {"press Jump", "not one of the choices"},
      {"axis Sideways 0.5", "not an axis"},
      {"axis Horizontal 2", "not a number from -1 to 1"},
      {"wait soon", "not a number"},
      {"wait -1", "not a number from 0"},
      {"frames 1e9", "not a number from 0"},
      {"clock 24", "a clock move has a sign"},
      {"app quit", "not one of the choices"},
      {"ads fil=0.5", "fil"},
      {"expect pref Earning", "usage: expect pref KEY VALUE"},
      {"expect colour red", "expect what?"},
      {"expect text Only/Path", "usage: expect text PATH TEXT"},
      {"dump everything", "not one of the choices"},
      {"expect inactive", "usage: expect inactive PATH"},
      {"expect event fail 1.5", "not a count"},
      {"expect event fail -1", "not a count"},
      {"expect event fail 2 3", "usage: expect event NAME [COUNT]"},
      {"play", "usage: play SECONDS"},
      {"play -5", "not a number from 0"},
      {"steer 10", "usage: steer PATH SECONDS"},
      {"steer HUD/Pause soon", "not a number"},
  };
  for (const Case& c : cases) {
    const script::Script parsed = script::Parse(std::string("frames 1\n") + c.line + "\n", "bad.txt");
    ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
    // With position 0, rfind can match only at the start, so the place must lead the message.
    EXPECT_EQ(parsed.errors[0].rfind("bad.txt:2: ", 0), 0u) << parsed.errors[0];
    EXPECT_NE(parsed.errors[0].find(c.says), std::string::npos) << parsed.errors[0];
  }
}

TEST(ScriptParse, AnUnreadableFileIsOneError) {
  const script::Script parsed = script::ParseFile("/nonexistent/folder/run.txt");
  ASSERT_EQ(parsed.errors.size(), 1u);
  EXPECT_TRUE(parsed.commands.empty());
}

}  // namespace
