/*
 * Checks which addresses may be opened, first by the opener's own rule, then by what reaches the
 * headless platform, and last through the store page address made from a game's store id. A
 * further test covers the filter that strips tags from remote rich text. Most tests run a table of
 * cases through one loop and print the input on failure, so a new rule usually needs just a new
 * row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/UrlOpener.h"
#include "engine/log/LogCapture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/RichText.h"
#include "tq/ZelTq.h"
#include "tq/ZelTqGameSettings.h"
#include "utils/ZelLog.h"

namespace {

// Addresses come from authored rich text and from the backend's settings: only plain https and
// mailto addresses may reach the platform's opener.
TEST(LinkValidationTest, OnlyHttpsAndMailtoAddressesAreOpened) {
  // The rows fix these rules: the scheme is matched in either case, and a user name, port, query
  // and fragment may be present. A missing host or mailbox part, a space, a quote, an angle
  // bracket, a backslash, a line break or a byte beyond ASCII makes the address unfit.
  struct Case {
    const char* url;
    bool allowed;
  };
  const Case cases[] = {
      {"https://brakkor.example/terms", true},
      {"HTTPS://brakkor.example/privacy?lang=en#top", true},
      {"https://user@brakkor.example:8443/a_(b)", true},
      {"mailto:support@brakkor.example", true},
      {"mailto:support@brakkor.example?subject=Help", true},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(1)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"file:///etc/passwd", false},
      {"http://brakkor.example/terms", false},
      {"//brakkor.example/terms", false},
      {"brakkor.example/terms", false},
      {"https://", false},
      {"https:///path", false},
      {"https://brakkor.example/a b", false},
      {"https://brakkor.example/\"onmouseover=x", false},
      {"https://brakkor.example/'x'", false},
      {"https://brakkor.example/\n", false},
      {"https://brakkor.example/\xc3\xa9", false},
      {"https://brakkor.example/<x>", false},
      {"https://brakkor.example\\@evil.example", false},
      {"mailto:", false},
      {"mailto:@brakkor.example", false},
      {"mailto:support@", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Engine::UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
  // The prefix has 24 characters, so with MaxLength more the address is 24 over the limit,
  // although its form is otherwise allowed.
  EXPECT_FALSE(Engine::UrlOpener::IsAllowed("https://brakkor.example/" +
                                            std::string(Engine::UrlOpener::MaxLength, 'a')));
}

TEST(LinkValidationTest, TheOpenerHandsOnAllowedAddressesAndRefusesTheRestWithAnError) {
  Engine::LogCapture log;
  Engine::HeadlessPlatform platform;
  EXPECT_TRUE(Engine::UrlOpener::Open("https://brakkor.example/terms"));
  EXPECT_FALSE(Engine::UrlOpener::Open("javascript:alert(1)"));
  EXPECT_FALSE(Engine::UrlOpener::Open("file:///etc/passwd"));
  EXPECT_EQ(platform.urls().Opened(), std::vector<std::string>{"https://brakkor.example/terms"});
  // Two refusals give two errors, so the allowed address logged none.
  EXPECT_EQ(log.Texts(Engine::LogType::Error).size(), 2u);
}

TEST(LinkValidationTest, TheStorePageOpensOnlyForAStoreIdOfDigits) {
  struct Case {
    const char* id;
    const char* url;  // empty: nothing opens
  };
  const Case cases[] = {
      {"1234567890", "https://apps.apple.com/app/id1234567890"},
      {"7", "https://apps.apple.com/app/id7"},
      {"", ""},
      {"12ab", ""},
      {"123/../../evil", ""},
      {"123?x=javascript:alert(1)", ""},
      {"-1", ""},
      {"1234567890123456", ""},  // longer than any store id
  };
  // The flag is static, so it is put back after the loop and does not carry over into later tests.
  ZelkoLog::ZelLog::IsDebugModeOn = true;  // the backend client's lines are on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A new log and platform for each case, so the opened addresses and the error count start
    // empty.
    Engine::LogCapture log;
    Engine::HeadlessPlatform platform;
    ZelkoTQ::ZelTq::GameSettings = ZelkoTQ::ZelTqGameSettings(c.id, false, false, false);
    EXPECT_EQ(ZelkoTQ::ZelTq::StorePageUrl(), c.url);
    ZelkoTQ::ZelTq::OpenStorePage();
    // Tests the first character, which is the terminating zero for an empty expected address.
    // Those rows must open nothing and log exactly one error.
    if (*c.url) {
      EXPECT_EQ(platform.urls().Opened(), std::vector<std::string>{c.url});
    } else {
      EXPECT_TRUE(platform.urls().Opened().empty());
      EXPECT_EQ(log.Texts(Engine::LogType::Error).size(), 1u);
    }
  }
  ZelkoLog::ZelLog::IsDebugModeOn = false;
}

TEST(LinkValidationTest, RemoteRichTextKeepsOnlyTheTagsAskedFor) {
  struct Case {
    const char* text;
    const char* kept;
  };
  // Removing a tag leaves the text inside it: "<size=900>huge</size><br>line" becomes
  // "huge<br>line". Upper-case link tags go as well, while a lone "<" and the unfinished
  // "<size=5<b>" stay as written. The <i> pair also stays though it is not in the list, so being
  // absent from the list is not enough for removal.
  const Case cases[] = {
      {"<b><color=#02CE55>Allow now</color></b>, later", "<b><color=#02CE55>Allow now</color></b>, later"},
      {"<link=javascript:alert(1)>tap</link> me", "tap me"},
      {"<size=900>huge</size><br>line", "huge<br>line"},
      {"<LINK=\"https://x\">a</Link>", "a"},
      {"a < b and <i>c</i>", "a < b and <i>c</i>"},
      {"<size=5<b>x", "<size=5<b>x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Engine::RichText::KeepTags(c.text, {"b", "color", "br"}), c.kept) << c.text;
}

}  // namespace
