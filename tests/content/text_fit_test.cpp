// The texts the code puts into widgets fit those widgets in every language: each line of a
// message, title, label, help row or slot label, measured in the widget's font, stays inside
// the widget's rectangle (PatternWidth x PatternHeight), with the longest arguments the shipped
// content formats into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/stream/content_manifest.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/resource.h"
#include "platform/text/codepage.h"
#include "platform/text/font_library.h"
#include "tools/pack/archive_view.h"

namespace zorbrix::pack::testing {
namespace {

namespace fs = std::filesystem;
using platform::CodePage;

// Carriage returns are dropped, so CRLF and LF texts split alike. The piece after the last break
// is pushed too: an empty text gives one empty line, and "a\n" gives two, the second of which
// counts towards the height.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

// Replaces each %S and %D in turn by the next argument.
std::string format(std::string text, const std::vector<std::string>& args) {
    std::size_t next = 0;
    // The bound is written as i + 1 < size so that text[i + 1] stays in range and an empty text
    // ends the loop without an unsigned underflow.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // The marker's letter makes no difference, since both take the next string. Markers left
        // over once the arguments run out stay in the text and are measured as they stand.
        if (text[i] == '%' && (text[i + 1] == 'S' || text[i + 1] == 'D') && next < args.size()) {
            text.replace(i, 2, args[next]);
            // Steps over the inserted text, so a marker inside an argument is not expanded. A
            // 17-character argument put in at 0 moves i to 16, and the loop goes on at 17. For an
            // empty argument the unsigned sum wraps to i - 1, and the loop returns to the same
            // place.
            i += args[next].size() - 1;
            ++next;
        }
    }
    return text;
}

// The archive, the forms and the fonts are loaded once for the suite and shared through static
// members; the tests only read them. Widget finds the rectangle, Text the string, and ExpectFits
// compares the two.
class TextFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* bin = std::getenv("ZORBRIX_BIN_DIR");
        // A failed ASSERT returns from here, before a path is built from the null pointer.
        ASSERT_NE(bin, nullptr) << "the tests run with ZORBRIX_BIN_DIR set";
        resource_ = fs::path(bin) / "Resource";
        fonts_ = std::make_unique<platform::FontLibrary>();
        ArchiveView v = ArchiveView::Open(resource_ / "Demo2.bif");
        forms_ = ReadInterfaceStream(v.Bytes("Forms", "GPInterface"));
        res_ = std::make_unique<TGPResource>((resource_ / "Demo2.bif").string(), FileMode::fmOpenRead);
    }
    static void TearDownTestSuite() {
        fonts_.reset();
        res_.reset();
    }

    // A missing child is reported under its full name and the form itself is returned instead. The
    // reference points into forms_, so it holds for as long as the suite's forms do.
    static const InterfaceWidget& Widget(std::string_view form, std::string_view name) {
        const InterfaceWidget* f = forms_.Widget(form);
        EXPECT_NE(f, nullptr) << form;
        const InterfaceWidget* w = f ? f->Child(name) : nullptr;
        EXPECT_NE(w, nullptr) << form << "." << name;
        return w ? *w : *f;
    }

    static std::string Text(const std::string& key) { return res_->ReadString("Strings", key); }

    // Every line of `value` (8-bit text of `page`) inside the widget's rectangle.
    static void ExpectFits(const InterfaceWidget& w, const std::string& what, const std::string& value,
                           CodePage page) {
        // A missing width reads as 0 and fails the assertion below, while a missing or zero height
        // only leaves out the check on the number of lines.
        int width = w.Integer("PatternWidth").value_or(0);
        int height = w.Integer("PatternHeight").value_or(0);
        ASSERT_GT(width, 0) << w.Name() << " has no rectangle";
        platform::FontSpec font;
        font.family = w.Text("FontName").value_or("Arial");
        font.pixelHeight = platform::pixelHeightForPoints(w.Integer("FontSize").value_or(8));
        auto metrics = fonts_->Metrics(font);
        ASSERT_TRUE(metrics);
        std::vector<std::string> lines = splitLines(value);
        // The lines are measured one by one with EXPECT, so a single run reports every line that
        // is too wide, not just the first.
        for (const std::string& line : lines) {
            platform::TextExtent e = fonts_->MeasureExtent(
                platform::EncodedText::Ansi(line, platform::charsetForCodePage(page)), font);
            EXPECT_LE(e.width, width) << w.Name() << " " << what << ": \"" << line << "\"";
        }
        if (height > 0) {
            // Height is the line count times the font's line height: three lines of a font 13
            // pixels high need 39.
            EXPECT_LE(static_cast<int>(lines.size()) * metrics->lineHeight, height)
                << w.Name() << " " << what << ": " << lines.size() << " lines";
        }
    }

    static CodePage PageOf(std::string_view lang) {
        return lang == "419" ? CodePage::Cyrillic : CodePage::Western;
    }

    // Compares character counts, not pixel widths, and takes the first of equals. The list must
    // not be empty, because the iterator is dereferenced unchecked. From the constants below it
    // picks "Crystal Caverns" (15) and "The Crystal Heart" (17).
    static std::string Longest(const std::vector<std::string>& texts) {
        return *std::max_element(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
            return a.size() < b.size();
        });
    }

    static fs::path resource_;
    static std::unique_ptr<platform::FontLibrary> fonts_;
    static InterfaceStream forms_;
    static std::unique_ptr<TGPResource> res_;
};

fs::path TextFit::resource_;
std::unique_ptr<platform::FontLibrary> TextFit::fonts_;
InterfaceStream TextFit::forms_;
std::unique_ptr<TGPResource> TextFit::res_;

// The longest pack title and level name the shipped packs format into the messages.
const std::vector<std::string> kPackTitles = {"Nebula Drift", "Crystal Caverns", "Star Foundry",
                                              "Starter Nebula"};
const std::vector<std::string> kLevelNames = {"The Crystal Heart", "The Star Foundry", "Hammer and Anvil"};

TEST_F(TextFit, MessagesAndTitlesFitTheMessageBox) {
    const InterfaceWidget& body = Widget("MessageBox", "Ed_Text");
    const InterfaceWidget& title = Widget("MessageBox", "Ed_Title");
    for (std::string_view lang : content::kLanguages) {
        std::string sfx = "_" + std::string(lang);
        // Medal and rank names are translated, so the longest one is looked up again for each
        // language.
        std::vector<std::string> medals, ranks;
        for (int i = 1; i <= content::kMedalCount; ++i) {
            medals.push_back(Text("Medal_" + std::to_string(i) + sfx));
        }
        for (int i = 1; i <= content::kRankCount; ++i) {
            ranks.push_back(Text("Rank_" + std::to_string(i) + sfx));
        }
        for (const content::MessageText& m : content::kMessages) {
            std::vector<std::string> args;
            // Arguments stand in the order of the markers: message 3 takes the pack title first
            // and the level name second. Messages without a case are measured with no arguments.
            switch (m.number) {
                case 3:
                    args = {Longest(kPackTitles), Longest(kLevelNames)};
                    break;
                case 4:
                    args = {Longest(kLevelNames)};
                    break;
                case 7:
                    args = {Longest(medals)};
                    break;
                case 8:
                    args = {Longest(ranks)};
                    break;
                case 19:
                    // The line break inside the argument makes the message one line taller, so
                    // this case tests the height as well as the width.
                    args = {"Crystal.ig\nFoundry.ig"};
                    break;
                case 26:
                    args = {"Foundry.ig"};
                    break;
                default:
                    break;
            }
            std::string key = "Message_" + std::to_string(m.number) + sfx;
            ExpectFits(body, key, format(Text(key), args), PageOf(lang));
            std::string t = "Title_" + key;
            // A title is optional; a message without one is measured by its body alone.
            if (res_->FindItem("Strings", t)) {
                ExpectFits(title, t, Text(t), PageOf(lang));
            }
        }
    }
}

TEST_F(TextFit, NewGameLabelsAndSlotLabelsFit) {
    for (std::string_view lang : content::kLanguages) {
        std::string sfx = "_" + std::string(lang);
        for (const char* key : {"Subject", "Player", "Difficulty"}) {
            ExpectFits(Widget("NewGames", std::string("Lb_") + key), key, Text(key + sfx), PageOf(lang));
        }
        ExpectFits(Widget("NewGames", "TL_MsgSubject"), "TL_MsgSubject", Text("TL_MsgSubject" + sfx),
                   PageOf(lang));
        for (const std::string& title : kPackTitles) {
            // Pack titles come from the packs and carry no language suffix, hence the fixed
            // Western page.
            ExpectFits(Widget("NewGames", "L_CurrentSubject"), "pack title", title, CodePage::Western);
        }
        for (const content::SlotWidgets& s : content::kSlotForms) {
            // The label numbered 1 is measured on each slot form, with a seven-digit count.
            ExpectFits(Widget(s.form, std::string(s.labels[1]) + "1"), "Count",
                       format(Text("Count" + sfx), {"9999999"}), PageOf(lang));
            ExpectFits(Widget(s.form, std::string(s.labels[2]) + "1"), "Level",
                       format(Text("Level" + sfx), {"48"}), PageOf(lang));
        }
    }
}

TEST_F(TextFit, HelpRowsFitTheirGridCells) {
    const InterfaceWidget& grid = Widget("Help", "CG_ExpanKeyHelp");
    for (std::string_view lang : content::kLanguages) {
        std::vector<std::string> lines;
        // Without this assertion a missing list would leave the loop below with nothing to
        // measure, and the test would pass.
        ASSERT_TRUE(res_->ReadStringList(
            "Strings", std::string(content::kHelpKeyList) + "_" + std::string(lang), lines));
        // Rows go in one at a time, so the height check applies to a single row and not to the
        // whole list.
        for (const std::string& line : lines) {
            ExpectFits(grid, "Title_Key", line, PageOf(lang));
        }
        for (const char* key : {"Title_SaveKey", "Title_LoadKey"}) {
            ExpectFits(grid, key, Text(key + std::string("_") + std::string(lang)), PageOf(lang));
        }
    }
}

}  // namespace
}  // namespace zorbrix::pack::testing
