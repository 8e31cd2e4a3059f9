/*
 * Drives the System service through a test engine: openUrl checks an address's form, scheme and
 * characters, and an accepted address is logged, recorded and handed to the current UrlOpener. A
 * refused one leaves a single error line and goes no further. The tests swap in an opener that
 * notes what reaches it, then compare that list, openedUrls() and the log. log().take() empties
 * the log, so a check sees just the lines written since the previous take.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/system/System.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Holds the list by reference because System takes ownership of the opener, while the test still
// has to read what arrived. The list must therefore live as long as addresses can be opened.
class RecordingOpener : public engine::UrlOpener {
  public:
    RecordingOpener(std::vector<std::string>& opened, bool succeed) : opened_(opened), succeed_(succeed) {}
    bool open(const std::string& url) override {
        opened_.push_back(url);
        return succeed_;
    }

  private:
    std::vector<std::string>& opened_;
    bool succeed_;
};

TEST(SystemTest, OpensWebAndStoreAddressesAndRecordsThem) {
    TestEngine engine;
    engine::System& system = engine->service<engine::System>();
    // The upper-case entry shows that the scheme is matched without regard to case, while
    // openedUrls() keeps the address as it was spelled.
    const std::vector<std::string> addresses = {
        "https://example.com/toys?x=1&y=2", "http://example.com", "HTTPS://EXAMPLE.COM",
        "market://details?id=com.example.toyring", "itms-apps://apps.apple.com/app/id123"};
    for (const std::string& url : addresses) {
        EXPECT_TRUE(system.openUrl(url)) << url;
    }
    EXPECT_EQ(system.openedUrls(), addresses);
    const auto lines = engine->log().take();
    ASSERT_EQ(lines.size(), addresses.size());
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].text, "openUrl https://example.com/toys?x=1&y=2");

    std::vector<std::string> handed;
    system.setUrlOpener(std::make_unique<RecordingOpener>(handed, true));
    EXPECT_TRUE(system.openUrl("https://example.com/more"));
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.com/more"}));
}

TEST(SystemTest, RefusesEverythingElseWithAnErrorLine) {
    TestEngine engine;
    engine::System& system = engine->service<engine::System>();
    std::vector<std::string> handed;
    system.setUrlOpener(std::make_unique<RecordingOpener>(handed, true));
    // The reason is searched for inside the log line, so a part of the message is enough. The last
    // case is refused for its spaces, and "mailto:" fails on form before its scheme is looked at.
    const struct {
        std::string url;
        const char* reason;
    } cases[] = {
        {"", "not of the form scheme://place"},
        {"example.com", "not of the form scheme://place"},
        {"https://", "not of the form scheme://place"},
        {"://example.com", "not of the form scheme://place"},
        {"file:///etc/passwd", "the scheme 'file' is not one of http, https, market, itms-apps"},
        {"javascript://alert(1)", "the scheme 'javascript'"},
        {"intent://scan/#Intent;scheme=zxing;end", "the scheme 'intent'"},
        {"mailto:someone@example.com", "not of the form scheme://place"},
        {"https://example.com/a b", "spaces, control characters or non-ASCII bytes"},
        {"https://example.com/\n--help", "spaces, control characters or non-ASCII bytes"},
        {"https://exämple.com", "spaces, control characters or non-ASCII bytes"},
        {"https://example.com;rm -rf ~", "spaces"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_FALSE(system.openUrl(c.url));
        const auto lines = engine->log().take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(lines[0].text.rfind("openUrl refused \"", 0), 0u) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
    }
    EXPECT_TRUE(system.openedUrls().empty());
    EXPECT_TRUE(handed.empty());
}

TEST(SystemTest, OpenerThatFailsIsReportedAsAFailure) {
    TestEngine engine;
    engine::System& system = engine->service<engine::System>();
    std::vector<std::string> handed;
    system.setUrlOpener(std::make_unique<RecordingOpener>(handed, false));
    EXPECT_FALSE(system.openUrl("https://example.com"));
    const auto lines = engine->log().take();
    // The address itself is acceptable and logs its usual line first, so the opener's failure is
    // the second line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[1].text, "openUrl: the system could not open https://example.com");
}

TEST(SystemTest, QuitEndsTheLoop) {
    TestEngine engine;
    EXPECT_FALSE(engine->quitRequested());
    // No step is needed in between: quit() raises the request at once.
    engine->service<engine::System>().quit();
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
