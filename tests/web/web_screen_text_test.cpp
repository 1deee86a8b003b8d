/*
 * Checks which rows of a text screen reach the page and how cell codes read as characters. The
 * first test keeps one ScreenTextRows and one set of cells throughout, so each step builds on what
 * the earlier presents handed over, and FakeBrowser records each hand-over as one entry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_browser.h"
#include "machines/web/web_screen_text.h"
#include "pc/text_cells.h"

namespace zarn::machines::web {
namespace {

std::u32string padded(std::u32string text) {
  text.resize(pc::kTextColumns, U' ');
  return text;
}

// Rows count from 1 here but from 0 on the page, so row 22 is expected as 21. Cells beyond the
// text keep what they held.
void write(pc::TextCells& cells, int row, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells.at(row, static_cast<int>(i) + 1) = static_cast<std::uint8_t>(text[i]);
  }
}

// Each present hands the page only the rows that changed since it last had them, as characters.
TEST(ScreenTextRowsTest, HandsThePageTheRowsThatChanged) {
  WebKeyboard page_keys;
  FakeBrowser browser(page_keys);
  ScreenTextRows rows;
  pc::TextCells cells;
  rows.hand_changes_to_page(cells);
  EXPECT_TRUE(browser.screen_texts.empty()) << "the page starts with blank rows";

  write(cells, 1, "THE ZARN");
  write(cells, 22, "Pr\x88t ?");
  rows.hand_changes_to_page(cells);
  ASSERT_EQ(browser.screen_texts.size(), 1U);
  EXPECT_EQ(browser.screen_texts[0].rows, (std::vector<int>{0, 21}));
  EXPECT_EQ(browser.screen_texts[0].texts,
            (std::vector<std::u32string>{padded(U"THE ZARN"), padded(U"Prêt ?")}));

  rows.hand_changes_to_page(cells);
  EXPECT_EQ(browser.screen_texts.size(), 1U) << "nothing changed, nothing handed over";

  // Eight characters cover all six of the old text; a shorter one would leave its tail in the row.
  write(cells, 22, "Partez !");
  rows.hand_changes_to_page(cells);
  ASSERT_EQ(browser.screen_texts.size(), 2U);
  EXPECT_EQ(browser.screen_texts[1].rows, (std::vector<int>{21}));
  EXPECT_EQ(browser.screen_texts[1].texts, (std::vector<std::u32string>{padded(U"Partez !")}));
}

TEST(ScreenTextRowsTest, ACellReadsAsItsCharacterAndAControlCodesPictureAsABlank) {
  const struct {
    std::uint8_t code;
    char32_t read;
  } cases[] = {{'A', U'A'},  {0x82, U'é'}, {0xB0, U'░'}, {0xFF, U'\u00A0'},
               {0x00, U' '}, {0x07, U' '}, {0x1F, U' '}, {0x7F, U' '}};
  for (const auto& c : cases) {
    // The cast to int makes a failure print the code as a number, not as a raw character.
    EXPECT_EQ(readable_code_point(c.code), c.read) << int{c.code};
  }
}

}  // namespace
}  // namespace zarn::machines::web
