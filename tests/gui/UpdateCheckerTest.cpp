/*
 * Runs the whole check for a newer version against a web server on the local machine: version
 * file, offer, download, signature, installer, and the request that the program close. Tests first
 * publish files in the served folder, then run the check while modal hooks answer the dialogs in
 * the order they are expected. The outcome is read from the checker's window, from a record the
 * installer script writes, and from the number of close requests the frame received. An archive
 * counts as good only when its signature fits the public key file that the settings name.
 */
#include "datastore/gui/NewVersion.h"
#include "datastore/gui/UpdateChecker.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UpdateFixtures.h"
#include "tests/support/gui/NoDialog.h"
#include "tests/support/gui/Screenshot.h"
#include "tests/support/gui/Waits.h"
#include "tests/support/gui/WxTesting.h"

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/translation.h>

namespace {

// A message box: records what it said and answers.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    // The answer becomes the result of ShowModal. When a second box is given, it receives the
    // texts shown, so the test can read them after the real box is gone.
    ExpectMessage(int answer, wxMessageDialog* shown = nullptr) : m_answer(answer), m_shown(shown) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        if (m_shown) {
            // Copied while the dialog still exists. OnInvoked is const, so the texts go out
            // through the pointer and not into a member.
            m_shown->SetMessage(dialog->GetMessage());
            m_shown->SetTitle(dialog->GetTitle());
            m_shown->SetYesNoLabels(dialog->GetYesLabel(), dialog->GetNoLabel());
        }
        return m_answer;
    }

private:
    int m_answer;
    wxMessageDialog* m_shown;
};

} // namespace

// The download window as the user sees it: the download runs until it ends, as in ShowModal.
template <> class wxExpectModal<NewVersion> : public wxExpectModalBase<NewVersion> {
public:
    explicit wxExpectModal(std::function<void(NewVersion*)> whileStarting = {})
        : m_whileStarting(whileStarting) {}

protected:
    int OnInvoked(NewVersion* dialog) const override {
        // The hook takes the place of ShowModal, so the window is not really shown and its data
        // transfer has to be called here.
        dialog->TransferDataToWindow();
        // Lets a test step in before any events are handled, for example to remove the served
        // archive or press Cancel.
        if (m_whileStarting) m_whileStarting(dialog);
        // Events have to be handled while waiting, or the download could not report its end.
        EXPECT_TRUE(RunEventLoopUntil([dialog] { return !dialog->IsDownloadRunning(); }));
        return dialog->GetDownloadResult();
    }

private:
    std::function<void(NewVersion*)> m_whileStarting;
};

namespace {

// Sets up the served folder, the data folder, the key and the frame for one test. The test key
// signs the archives, and its public half is written where the settings point.
class UpdateCheckerTest : public ::testing::Test {
protected:
    UpdateCheckerTest() {
        served = temp.Path("served");
        wxFileName::Mkdir(served + "/Quendrix", 0700, wxPATH_MKDIR_FULL);
        // The server is given the folder made just above, so that must exist first.
        server = std::make_unique<LoopbackHttpServer>(served);
        dataFolder = temp.Drive('C') + "/Quendrix/";
        wxFileName::Mkdir(dataFolder, 0700, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(temp.Path("program"), 0700);
        key.WritePublicKeyHex(KeyPath());
        record = temp.Path("record.txt");
        frame = new wxFrame(nullptr, wxID_ANY, "Accounts");
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            ++closeRequests;
            // Refusing the close keeps the frame alive: the program would end here, but the test
            // still reads from its windows and deletes the frame itself.
            event.Veto();
        });
        // An offer or a download window seen with no matching expectation cancels it and fails the test.
        offer = std::make_unique<wxMessageDialog>(frame, "");
    }
    // The checker was given the frame and the offer box is its child, so both go before it. Left
    // to the members' own destruction they would be deleted after the frame, which deletes its
    // children.
    ~UpdateCheckerTest() override {
        checker.reset();
        offer.reset();
        delete frame;
    }

    wxString KeyPath() const { return temp.Path("program/update-key.pub"); }
    void PublishVersionFile(const std::string& text) {
        WriteBytes(served + "/Quendrix/QuendrixLatestVersion", text);
    }
    // The version appears without its dot, as in the address the checker asks for: 22090 gives
    // Quendrix/Quendrix22090.zip.
    wxString ServedArchive(const wxString& version) const {
        return served + "/Quendrix/Quendrix" + version + ".zip";
    }
    // The archive of a version, with an installer that records its run; signed by the test key
    // unless another signer is given, unsigned with none.
    void PublishArchive(const wxString& version, const wxString& entryName = "setup.sh",
                        const TestSigningKey* signer = nullptr, bool signedArchive = true) {
        std::string bytes = MakeZip({{entryName, InstallerScript(record)}});
        WriteBytes(ServedArchive(version), bytes);
        // The signature covers the bytes of the whole zip and lies beside it with ".sig" added.
        // Publishing without one does not remove an earlier signature, so an unsigned case has to
        // come before the signed ones of the same version within a test.
        if (signedArchive) WriteBytes(ServedArchive(version) + ".sig", (signer ? signer : &key)->Sign(bytes));
    }
    UpdateSettings Settings() const {
        UpdateSettings settings;
        settings.serverAddress = server->Address();
        settings.siteAddress = "www.quendrix.example";
        settings.publicKeyPath = KeyPath();
        return settings;
    }
    // Makes a new checker each time and returns when its check has ended, with any dialogs
    // answered on the way. The checker is kept so that its window can be examined afterwards.
    void RunCheck() {
        ASSERT_TRUE(server->IsRunning());
        checker =
            std::make_unique<UpdateChecker>(frame, "Quendrix", dataFolder, "2.2088", "en_GB", Settings());
        checker->Start();
        EXPECT_TRUE(RunEventLoopUntil([this] { return !checker->IsRunning(); }));
    }
    UpdateDownloadLocation Location() const { return UpdateDownloadLocationFor(dataFolder, "Quendrix"); }

    TempDataFolder temp;
    wxString served, dataFolder, record;
    std::unique_ptr<LoopbackHttpServer> server;
    TestSigningKey key;
    wxFrame* frame = nullptr;
    int closeRequests = 0;
    std::unique_ptr<UpdateChecker> checker;
    std::unique_ptr<wxMessageDialog> offer;
};

// The running version 2.2088 compares as 22088. An equal number, the smaller 3000 and a number
// with a letter behind it are all not newer, and neither is a page without the expected text; only
// a file that cannot be fetched counts as a failure.
TEST_F(UpdateCheckerTest, NothingIsShownWithoutANewerVersion) {
    // Archives exist for both plain numbers, so a missing archive cannot be the reason that
    // nothing is offered.
    PublishArchive("3000");
    PublishArchive("22088");
    struct Case {
        const char* file;
        int resultCode;
    } cases[] = {
        {"LatestVersion=22088\nWhat is new: nothing.\n", NewVersion::kResultNotNewer},
        {"LatestVersion=3000\nWhat is new: an old one.\n", NewVersion::kResultNotNewer},
        {"LatestVersion=22090x\n", NewVersion::kResultNotNewer},
        {"<html>error page</html>", NewVersion::kResultNotNewer},
        {nullptr, NewVersion::kResultFailed},
    };
    for (const Case& c : cases) {
        // A null text stands for no file on the server, so the one left by the previous case is
        // removed.
        if (c.file)
            PublishVersionFile(c.file);
        else
            wxRemoveFile(served + "/Quendrix/QuendrixLatestVersion");
        wxTEST_DIALOG(RunCheck(), ExpectNoDialog());
        EXPECT_EQ(checker->GetNewVersionWindow()->GetResultCode(), c.resultCode)
            << (c.file ? c.file : "no file");
    }
    EXPECT_EQ(closeRequests, 0);
}

TEST_F(UpdateCheckerTest, MissingArchiveOfANewerVersionShowsNothing) {
    PublishVersionFile("LatestVersion=22090\nWhat is new: faster.\n");
    // The archive is looked for before the offer, so the user is not asked about a version that
    // cannot be fetched.
    wxTEST_DIALOG(RunCheck(), ExpectNoDialog());
    EXPECT_EQ(checker->GetNewVersionWindow()->GetResultCode(), NewVersion::kResultFailed);
    EXPECT_EQ(checker->GetNewVersionWindow()->GetArchiveUrl(),
              server->Address() + "/Quendrix/Quendrix22090.zip");
}

TEST_F(UpdateCheckerTest, NewerVersionIsOfferedAndNotNowEndsTheCheck) {
    // The text mixes line ends and has a French part after the English one. The offer must stop
    // before "Quoi" and carry no trailing line break.
    PublishVersionFile(
        "LatestVersion=22090\r\nWhat is new: faster reports.\n\nQuoi de neuf : rapports rapides.\n");
    PublishArchive("22090");
    wxTEST_DIALOG(RunCheck(), ExpectMessage(wxID_NO, offer.get()));
    EXPECT_EQ(offer->GetMessage(), "You are using version 2.2088 of Quendrix. Version 2.2090 is "
                                   "available\n\nWhat is new: faster reports.");
    EXPECT_EQ(offer->GetTitle(), "New version");
    EXPECT_EQ(offer->GetYesLabel(), "Download");
    EXPECT_EQ(offer->GetNoLabel(), "Not now");
    EXPECT_FALSE(checker->GetNewVersionWindow()->IsShown());
    // Nothing may be written before the user agrees, not even the folder for the download.
    EXPECT_FALSE(wxDirExists(Location().folder));
    EXPECT_FALSE(wxFileExists(record));
    EXPECT_EQ(closeRequests, 0);
}

TEST_F(UpdateCheckerTest, VerifiedDownloadRunsTheInstallerThenAsksTheFrameToClose) {
    PublishVersionFile("LatestVersion=22090\nWhat is new: faster.\n");
    PublishArchive("22090");
    // The expectations are used up in order: first the offer is answered with yes, then the
    // download window runs to its end.
    wxTEST_DIALOG(RunCheck(), ExpectMessage(wxID_YES), wxExpectModal<NewVersion>());
    NewVersion* window = checker->GetNewVersionWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetDownloadResult(), wxID_OK);
    UpdateDownloadLocation location = Location();
    const wxString installer = location.folder + "/setup.sh";
    // The installer script pauses before it writes: the record proves the program waited for it.
    EXPECT_EQ(ReadLines(record), (std::vector<std::string>{std::string(installer.utf8_str()), "/SILENT"}));
    EXPECT_EQ(ReadBytes(location.archivePath), ReadBytes(ServedArchive("22090")));
    struct stat st {};
    ASSERT_EQ(::stat(location.archivePath.utf8_str(), &st), 0);
    // The mask leaves only the permission bits, since st_mode also holds the file type. Archive
    // and folder must be open to their owner alone, because the installer is run from there.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(location.folder.utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The partial file must not remain once the archive is complete.
    EXPECT_FALSE(wxFileExists(location.partialPath));
    EXPECT_EQ(closeRequests, 1);
}

// Goes through the ways a download can end badly after the user has accepted the offer. In each
// case a message gives the reason, the installer does not run and the frame is not asked to close.
TEST_F(UpdateCheckerTest, DownloadThatCannotBeTrustedOrFailsRunsNothingAndSaysWhy) {
    TestSigningKey stranger;
    // Depends only on the data folder and the program name, so it can be worked out before
    // anything is published and used in the expected texts.
    const wxString archive = Location().archivePath;
    struct Case {
        const char* what;
        std::function<void()> publish;
        std::function<void(NewVersion*)> whileStarting;
        wxString expectedTitle;
        std::vector<wxString> expectedTexts;
    } cases[] = {
        {"missing signature",
         [&] { PublishArchive("22090", "setup.sh", nullptr, false); },
         {},
         "New version",
         {"signature of the download could not be fetched", archive}},
        {"signature of another key",
         [&] { PublishArchive("22090", "setup.sh", &stranger); },
         {},
         "New version",
         {"does not match", archive}},
        {"no key file",
         [&] {
             PublishArchive("22090");
             wxRemoveFile(KeyPath());
         },
         {},
         "New version",
         {"No update key file", KeyPath(), archive}},
        {"entry leaving the folder",
         [&] { PublishArchive("22090", "../evil"); },
         {},
         "Message",
         {"Could not extract the installation file. Please retry later."}},
        {"archive gone before the download",
         [&] { PublishArchive("22090"); },
         [&](NewVersion*) { wxRemoveFile(ServedArchive("22090")); },
         "New version",
         {"The download of version 2.2090 failed"}},
    };
    PublishVersionFile("LatestVersion=22090\nWhat is new: faster.\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written again for every case, as the one without a key file deletes it.
        key.WritePublicKeyHex(KeyPath());
        c.publish();
        wxMessageDialog said(frame, "");
        // The check must not remove the served file before the probe: do it once the download window opens.
        wxTEST_DIALOG(RunCheck(), ExpectMessage(wxID_YES), wxExpectModal<NewVersion>(c.whileStarting),
                      ExpectMessage(wxID_OK, &said));
        // The window reports the same result for a failed download, a refused signature and a
        // failed extraction; only the message tells them apart.
        EXPECT_EQ(checker->GetNewVersionWindow()->GetDownloadResult(), wxID_CANCEL);
        EXPECT_EQ(said.GetTitle(), c.expectedTitle);
        for (const wxString& text : c.expectedTexts)
            EXPECT_NE(said.GetMessage().Find(text), wxNOT_FOUND) << said.GetMessage();
        EXPECT_FALSE(wxFileExists(record));
        EXPECT_FALSE(wxFileExists(Location().folder + "/setup.sh"));
        // Where "../evil" would land from a folder lying directly in the data folder.
        EXPECT_FALSE(wxFileExists(temp.Drive('C') + "/Quendrix/evil"));
        EXPECT_EQ(closeRequests, 0);
    }
}

TEST_F(UpdateCheckerTest, CancelEndsTheDownloadWithoutAWord) {
    PublishVersionFile("LatestVersion=22090\nWhat is new: faster.\n");
    PublishArchive("22090");
    // Sends the window the same event a click on Cancel would, before the wait for the download
    // begins.
    auto pressCancel = [](NewVersion* window) {
        wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
        press.SetEventObject(window);
        window->ProcessWindowEvent(press);
    };
    // No message is expected after the download window, so one that appeared would fail the test.
    wxTEST_DIALOG(RunCheck(), ExpectMessage(wxID_YES), wxExpectModal<NewVersion>(pressCancel));
    EXPECT_EQ(checker->GetNewVersionWindow()->GetDownloadResult(), wxID_CANCEL);
    EXPECT_FALSE(wxFileExists(record));
    EXPECT_EQ(closeRequests, 0);
}

// The English description ends where the French part starts, found by the French word for "What":
// the catalog and the version file reader must agree on it.
TEST(NewVersionCatalog, FrenchWordForWhatIsTheOneTheReaderLooksFor) {
    // The compiled catalogs are looked up below the build folder, so the test needs no installed
    // program.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QX_BUILD_DIR);
    // A separate object rather than the global translations, so the language of the other tests
    // does not change.
    wxTranslations french;
    french.SetLanguage("fr");
    ASSERT_TRUE(french.AddCatalog("fr_FR"));
    const wxString* what = french.GetTranslatedString("What");
    ASSERT_TRUE(what);
    EXPECT_EQ(*what, kFrenchWhatWord);
}

// Uses the window without the checker around it, so the test itself takes the steps in order:
// version check, polling, data transfer, showing, and waiting for the end.
TEST_F(UpdateCheckerTest, DownloadWindowShowsTheVersionAndAButton) {
    ASSERT_TRUE(server->IsRunning());
    PublishVersionFile("LatestVersion=22090\nWhat is new: faster.\n");
    NewVersion window(frame, "New version", wxPoint(960, 540), "Quendrix", dataFolder, frame->GetFont(),
                      ".zip", "2.2088", "en_GB", Settings());
    EXPECT_FALSE(window.IsShown());
    // With neither a close box nor a system menu, the Cancel button is the way out the window
    // offers.
    EXPECT_EQ(window.GetWindowStyleFlag() & (wxCLOSE_BOX | wxSYSTEM_MENU), 0);
    window.StartVersionCheck();
    ASSERT_TRUE(RunEventLoopUntil([&] {
        // No checker is there to poll the request, so the wait does it on each pass; otherwise the
        // result would stay at running.
        window.PollRequest();
        return window.GetResultCode() != NewVersion::kResultRunning;
    }));
    ASSERT_EQ(window.GetResultCode(), NewVersion::kResultNewer);
    // No archive is served: the download fails at once, and its message is all that follows.
    wxTEST_DIALOG(
        {
            window.TransferDataToWindow();
            window.Show();
            auto* cancel = wxDynamicCast(window.FindWindow(wxID_CANCEL), wxButton);
            ASSERT_TRUE(cancel);
            EXPECT_TRUE(cancel->IsShown());
            EXPECT_TRUE(cancel->IsEnabled());
            auto* gauge = wxDynamicCast(window.FindWindow("gauge"), wxGauge);
            ASSERT_TRUE(gauge);
            EXPECT_EQ(gauge->GetRange(), 100);
            bool statusShown = false;
            for (wxWindow* child : window.GetChildren())
                if (auto* text = wxDynamicCast(child, wxStaticText))
                    statusShown |= text->GetLabel() == "Downloading version 2.2090";
            EXPECT_TRUE(statusShown);
            SaveScreenshotIfAsked("new-version-download");
            EXPECT_TRUE(RunEventLoopUntil([&] { return !window.IsDownloadRunning(); }));
        },
        ExpectMessage(wxID_OK));
    EXPECT_EQ(window.GetDownloadResult(), wxID_CANCEL);
}

} // namespace
