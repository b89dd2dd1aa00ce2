// Choosing the photo: the filters, what a chooser's answer is taken as, the argument vectors of
// the desktop's choosers, the portal's answer, and the game's own chooser on a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "personalize/file_chooser.h"
#include "personalize/own_file_chooser.h"
#include "wizard_fixture.h"

namespace zg {
namespace {

namespace fs = std::filesystem;

TEST(FileChooserTest, TheFourFiltersInTheirOrderThenPng) {
    const ChooserRequest r = PictureChooserRequest();
    EXPECT_EQ(r.title, "Personalize Zindle's Genius");
    ASSERT_EQ(r.filters.size(), 5u);
    // The photos a phone or a screenshot gives are PNG: the first filter shows them too.
    EXPECT_EQ(r.filters[0].name, "All Image Files (*.jpg, *.jpeg, *.bmp, *.gif, *.png)");
    EXPECT_EQ(r.filters[1].name, "JPEG Files (*.jpg, *.jpeg)");
    EXPECT_EQ(r.filters[2].name, "Bitmap Files (*.bmp)");
    EXPECT_EQ(r.filters[3].name, "GIF Files (*.gif)");
    // Case doesn't matter and the extension must end the name, so "a.jpg.txt" fails. The dot is
    // part of the pattern: "png" alone is no PNG file.
    const struct {
        int filter;
        const char* name;
        bool match;
    } cases[] = {
        {0, "Holiday.JPG", true}, {0, "a.jpeg", true}, {0, "a.PNG", true},  {0, "a.jpg.txt", false},
        {1, "a.jpg", true},       {1, "a.jpeg", true}, {1, "a.gif", false}, {2, "x.BMP", true},
        {3, "x.gif", true},       {4, "x.png", true},  {4, "png", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesFilter(r.filters[static_cast<size_t>(c.filter)], c.name), c.match) << c.name;
    }
}

TEST(FileChooserTest, AnAnswerIsTakenOnlyAsAnExistingFile) {
    const fs::path dir = fs::temp_directory_path() / "zg chooser answer";
    fs::create_directories(dir);
    std::ofstream(dir / "my photo.jpg") << "x";
    ChooserRequest r = PictureChooserRequest();
    const std::string file = (dir / "my photo.jpg").string();
    // A chooser program ends its output with a newline, which must not become part of the path.
    EXPECT_EQ(AcceptChosenPath(file + "\n", r), file);
    // A file URI is accepted too, with %20 decoded to the space in the name on disk.
    EXPECT_EQ(AcceptChosenPath("file://" + dir.string() + "/my%20photo.jpg", r), file);
    EXPECT_FALSE(AcceptChosenPath("", r));
    EXPECT_FALSE(AcceptChosenPath("relative.jpg", r));
    EXPECT_FALSE(AcceptChosenPath(dir.string(), r));  // a folder
    EXPECT_FALSE(AcceptChosenPath(file + ".missing", r));
    r.maxPath = 10;
    // The same file passed above, so only its length, now over the limit of 10, can refuse it.
    EXPECT_FALSE(AcceptChosenPath(file, r));
    fs::remove_all(dir);
}

TEST(FileChooserTest, TheDesktopChoosersGetOneArgumentEach) {
    const ChooserRequest r = PictureChooserRequest();
    const auto zenity = ZenityArguments(r);
    // Stops the test here if the vector is short, since zenity[3] is read below.
    ASSERT_GE(zenity.size(), 4u);
    EXPECT_EQ(zenity[0], "zenity");
    EXPECT_EQ(zenity[2], "--title=Personalize Zindle's Genius");
    // rfind with position 0 matches only at the start, so this is a prefix check: label, bar, then
    // the first pattern.
    EXPECT_EQ(
        zenity[3].rfind("--file-filter=All Image Files (*.jpg, *.jpeg, *.bmp, *.gif, *.png) | *.jpg", 0), 0u);
    const auto kdialog = KdialogArguments(r);
    EXPECT_EQ(kdialog[0], "kdialog");
    EXPECT_EQ(kdialog[2], "Personalize Zindle's Genius");
    // The last argument holds one filter per line; only the first line is compared. Each pattern
    // appears in lower and upper case.
    EXPECT_EQ(kdialog.back().substr(0, kdialog.back().find('\n')),
              "*.jpg *.jpeg *.bmp *.gif *.png *.JPG *.JPEG *.BMP *.GIF *.PNG|All Image Files (*.jpg, *.jpeg, "
              "*.bmp, "
              "*.gif, *.png)");
    // The token zg7 goes out with the call and comes back in the path of the reply, which the next
    // test reads.
    const auto portal = PortalCallArguments(r, "zg7");
    EXPECT_EQ(portal[0], "gdbus");
    // The title carries its own double quotes because gdbus parses its parameters as GVariant
    // text.
    EXPECT_EQ(portal[portal.size() - 2], "\"Personalize Zindle's Genius\"");
    EXPECT_NE(portal.back().find("'handle_token': <\"zg7\">"), std::string::npos);
    EXPECT_NE(portal.back().find("(\"GIF Files (*.gif)\", [(uint32 0, \"*.gif\"), (uint32 0, \"*.GIF\")])"),
              std::string::npos);
}

TEST(FileChooserTest, ThePortalsAnswerIsReadFromItsResponseSignal) {
    const std::string ok =
        "/org/freedesktop/portal/desktop/request/1_42/zg7: org.freedesktop.portal.Request.Response (uint32 "
        "0, "
        "{'uris': <['file:///home/ann/Pictures/me%20too.jpg']>, 'choices': <@a(ss) []>})";
    EXPECT_EQ(PortalResponseUri(ok, "zg7"), "file:///home/ann/Pictures/me%20too.jpg");
    // The answer belongs to the request ending in zg7, so a caller waiting for zg8 must get
    // nothing from it.
    EXPECT_FALSE(PortalResponseUri(ok, "zg8"));
    const std::string cancelled =
        "/org/freedesktop/portal/desktop/request/1_42/zg7: org.freedesktop.portal.Request.Response (uint32 "
        "1, "
        "@a{sv} {})";
    // The first number of the response is its status: 0 carries the chosen files, 1 means the user
    // cancelled.
    EXPECT_FALSE(PortalResponseUri(cancelled, "zg7"));
}

TEST(FileChooserTest, RunCaptureTakesAnArgumentVectorWithoutAShell) {
    std::string out;
    // A shell would split "a b", run $(id) and expand the star. Here each element arrives
    // unchanged, and printf repeats its format for each of the three arguments.
    EXPECT_EQ(RunCapture({"printf", "%s|", "a b", "$(id)", "*"}, out), 0);
    EXPECT_EQ(out, "a b|$(id)|*|");
    // A program that can't be started gives -1, distinct from an exit status.
    EXPECT_EQ(RunCapture({"zg-no-such-program"}, out), -1);
}

class OwnChooserTest : public test::WizardFolder {};

TEST_F(OwnChooserTest, ListsFoldersAndTheFilesOfTheSelectedFilter) {
    const fs::path dir = game / "pictures";
    fs::create_directories(dir / "holiday");
    fs::create_directories(dir / ".hidden");
    for (const char* name : {"b.png", "a.JPG", "notes.txt", "c.gif"}) std::ofstream(dir / name) << "x";
    std::ofstream(dir / "holiday" / "beach.jpeg") << "x";

    frmChoosePicture chooser;
    desktop.Add(chooser);
    std::vector<std::string> taken;
    chooser.Choose(PictureChooserRequest(), [&](const std::string& p) { taken.push_back(p); });
    EXPECT_TRUE(chooser.Visible());
    chooser.ShowFolder(dir);
    // The way up comes first, then folders in brackets, then files. The dot folder and notes.txt,
    // which no pattern matches, are left out.
    EXPECT_EQ(chooser.list->items,
              (std::vector<std::string>{"[..]", "[holiday]", "a.JPG", "b.png", "c.gif"}));
    // The PNG filter, chosen with a press.
    OptionButton& png = *chooser.filterButtons[4];
    // Four pixels in from the corner puts the press inside the button; the list must be refilled
    // without another call to ShowFolder.
    chooser.PointerDown(png.rect.x + 4, png.rect.y + 4);
    EXPECT_EQ(chooser.list->items, (std::vector<std::string>{"[..]", "[holiday]", "b.png"}));
    // A double press opens a folder; "[..]" goes back up.
    chooser.Activate(1);
    // Compared in canonical form, since the temporary folder's path may itself run through
    // symbolic links.
    EXPECT_EQ(chooser.Folder(), fs::weakly_canonical(dir / "holiday"));
    chooser.Activate(0);
    EXPECT_EQ(chooser.Folder(), fs::weakly_canonical(dir));
    // Open takes the selected file and the dialog goes.
    chooser.list->selected = 2;
    // The PNG filter has outlasted the change of folders, so row 2 is b.png, after "[..]" and
    // "[holiday]".
    chooser.Open();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(fs::path(taken[0]), fs::weakly_canonical(dir / "b.png"));
    EXPECT_FALSE(chooser.Visible());
    // Cancel takes nothing.
    chooser.Choose(PictureChooserRequest(), [&](const std::string& p) { taken.push_back(p); });
    // A second Choose starts in the folder where the first one ended.
    EXPECT_EQ(chooser.Folder(), fs::weakly_canonical(dir));
    chooser.Cancel();
    // Still the one path from Open: cancelling doesn't call the callback, not even with an empty
    // string.
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_FALSE(chooser.Visible());
    // The chooser is a local of this test, so it leaves the desktop before it is destroyed.
    desktop.Remove(chooser);
}

}  // namespace
}  // namespace zg
