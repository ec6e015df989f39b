// The editor's text model without a terminal: how paragraphs wrap into rows, where the view
// scrolls, and the size bound.
#include <gtest/gtest.h>

#include "doorkit/edit_text.h"

using od::kit::EditText;
using od::kit::firstShownRow;
using od::kit::layoutParagraph;

namespace {

// The rows of a paragraph as text, separated by '|'.
std::string rowsOf(const std::string& text, int width) {
  std::string out;
  for (const auto& row : layoutParagraph(text, width, 0)) {
    if (!out.empty()) out += '|';
    out += text.substr(static_cast<std::size_t>(row.start), static_cast<std::size_t>(row.end - row.start));
  }
  return out;
}

}  // namespace

TEST(EditText, WordsWrapAtTheWidth) {
  struct Case {
    const char* text;
    int width;
    const char* rows;
  };
  const Case cases[] = {
      {"", 10, ""},
      {"hello", 10, "hello"},
      {"hello world foo", 10, "hello |world foo"},
      {"abcdefghi", 10, "abcdefghi"},            // nine fit, with the cursor after them
      {"abcdefghij", 10, "abcdefghi|j"},         // the tenth would leave the cursor no room
      {"abcdefghijklmnopqrstu", 10, "abcdefghij|klmnopqrst|u"},  // a long word is cut
      {"aaaa bbbbb", 10, "aaaa |bbbbb"},         // a space in the last column still breaks
      {"aaaa bbbb ", 10, "aaaa |bbbb "},         // a trailing space is kept with its word
      {"a         b", 10, "a         |b"},       // a run of blanks stays on its row
      {"one two three four five six", 12, "one two |three four |five six"},
  };
  for (const Case& c : cases) EXPECT_EQ(rowsOf(c.text, c.width), c.rows) << c.text << " at " << c.width;
}

TEST(EditText, ViewJumpsHalfAnAreaWhenTheCursorLeavesIt) {
  EXPECT_EQ(firstShownRow(5, 0, 13), 0);
  EXPECT_EQ(firstShownRow(13, 0, 13), 6);   // one row past the bottom: half the area
  EXPECT_EQ(firstShownRow(40, 0, 13), 28);  // far past it: the cursor on the bottom row
  EXPECT_EQ(firstShownRow(5, 6, 13), 0);    // one row above the top
  EXPECT_EQ(firstShownRow(20, 28, 13), 20);
  EXPECT_EQ(firstShownRow(1, 0, 1), 1);     // a one-row area follows the cursor
  EXPECT_EQ(firstShownRow(0, 1, 1), 0);
}

TEST(EditText, SaveGivesLineBreaksAtRowsOrAtParagraphsOnly) {
  EditText text(10, 100);
  text.load("hello world foo\r\n>quoted\r\n");
  EXPECT_EQ(text.save(false), "hello world foo\r\n>quoted\r\n");
  EXPECT_EQ(text.save(true), "hello \r\nworld foo\r\n>quoted\r\n");
  EXPECT_EQ(text.size(), 26u);
}

TEST(EditText, RowBreaksThatWouldPassTheCapacityAreLeftOut) {
  EditText text(10, 16);
  text.load("hello world foo");
  EXPECT_EQ(text.save(true), "hello world foo");  // with its row break it would take 17 bytes
  EXPECT_TRUE(text.type('!'));
  EXPECT_FALSE(text.type('!'));
  EXPECT_EQ(text.save(true), "!hello world foo");
}

TEST(EditText, InsertionsBeyondTheCapacityAreRefusedWhole) {
  EditText text(40, 6);
  text.load("abc");
  EXPECT_FALSE(text.tab());      // eight spaces do not fit
  EXPECT_TRUE(text.newLine());   // CR LF: five bytes
  EXPECT_FALSE(text.newLine());
  EXPECT_TRUE(text.type('x'));
  EXPECT_FALSE(text.type('y'));
  EXPECT_EQ(text.save(true), "\r\nxabc");
  text.toggleInsert();           // overwriting within the text needs no room
  EXPECT_TRUE(text.type('z'));
  EXPECT_EQ(text.save(true), "\r\nxzbc");
}

// Saved with row breaks, the text keeps them within the capacity: an insertion that would need
// one more than there is room for is refused, however few bytes it adds itself.
TEST(EditText, RowBreaksCountAgainstTheCapacityWhenTheTextIsSavedWithThem) {
  EditText text(10, 17, true);
  text.load("hello world");
  EXPECT_EQ(text.save(true), "hello \r\nworld");
  for (int i = 0; i < 11; ++i) text.right();
  EXPECT_TRUE(text.type(' '));
  EXPECT_TRUE(text.type('a'));
  EXPECT_TRUE(text.type('b'));
  EXPECT_TRUE(text.type('c'));
  EXPECT_FALSE(text.type('d'));  // "world abcd" fills the row: a third row and its break, 18 bytes
  EXPECT_EQ(text.save(true), "hello \r\nworld abc");
  EXPECT_FALSE(text.newLine());
}

// A lone CR and a lone LF end a paragraph as CR LF does, and every break is saved as it came;
// Enter makes CR LF.
TEST(EditText, LoneCrAndLfAreParagraphBreaksKeptAsTheyCame) {
  EditText text(40, 100);
  text.load("a\rb\nc\r\nd");
  ASSERT_EQ(text.paragraphs().size(), 4u);
  EXPECT_EQ(text.paragraphs()[1], "b");
  EXPECT_EQ(text.save(false), "a\rb\nc\r\nd");
  EXPECT_EQ(text.size(), 8u);
  text.right();
  EXPECT_TRUE(text.newLine());  // a | CR LF | (empty) | CR | b ...
  EXPECT_EQ(text.save(false), "a\r\n\rb\nc\r\nd");
  EXPECT_TRUE(text.backspace());
  EXPECT_TRUE(text.deleteForward());  // joins "a" and "b": the lone CR goes
  EXPECT_EQ(text.save(false), "ab\nc\r\nd");
}
