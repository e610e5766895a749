/*
 * Checks that description text parses into statements of words and settings, and that errors,
 * whether from parsing or from a later read of a statement, name the source file and line.
 */
#include "tools/content/text/description.h"

#include <gtest/gtest.h>

namespace content {
namespace {

TEST(Description, WordsKeysQuotesColoursAndComments) {
  std::vector<Statement> s = ParseDescription(R"(
# a comment line
text "KALV ORENDIUM" font=Dejavu.ttf size=12   # trailing comment
stop 0.5 #1a2b3c
label "a=b" name="two words"
)",
                                              "t.txt");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[0].keyword, "text");
  EXPECT_EQ(s[0].Word(0), "KALV ORENDIUM");
  EXPECT_EQ(s[0].Text("font"), "Dejavu.ttf");
  EXPECT_EQ(s[0].Integer("size"), 12);
  EXPECT_DOUBLE_EQ(s[0].Number("missing", 2.5), 2.5);
  EXPECT_EQ(s[1].words, (std::vector<std::string>{"0.5", "#1a2b3c"}));
  EXPECT_EQ(s[2].Word(0), "a=b");  // quoted: a word, not a setting
  EXPECT_EQ(s[2].Text("name"), "two words");
}

TEST(Description, MistakesNameTheFileAndLine) {
  EXPECT_THROW(ParseDescription("text \"open", "t.txt"), DescriptionError);
  Statement s = ParseDescription("\n\nsize x=abc n=1.5", "t.txt")[0];
  struct Case {
    std::function<void()> read;
  } cases[] = {{[&] { s.Word(0); }}, {[&] { s.Number("x"); }}, {[&] { s.Integer("n"); }},
               {[&] { s.Text("absent"); }}};
  for (const Case& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << "no error";
    } catch (const DescriptionError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("t.txt:3: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace content
