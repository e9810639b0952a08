/*
 * Runs HTTP requests against a loopback server that serves a temporary folder, and checks where
 * the body goes and how each ending is reported. A request advances by polling: it is started,
 * then polled until its state is no longer Active. Tests write the files to be served first and
 * request them afterwards.
 */
#include "platform/HttpClient.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/UpdateFixtures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

using State = platform::HttpRequest::State;

// Polls as the window timers do, until the request ends.
State RunToEnd(platform::HttpRequest& request) {
    if (!request.Start()) return request.GetState();
    wxStopWatch sw;
    // After 20 seconds the loop gives up and Active is returned, so a stuck request fails the
    // comparison instead of hanging the test run.
    while (request.Poll() == State::Active && sw.Time() < 20000)
        wxMilliSleep(5);
    return request.GetState();
}

class HttpClientTest : public ::testing::Test {
protected:
    // The comma expression creates the folder before the server is constructed on it. This relies
    // on the member order below: folder, then served, then server.
    HttpClientTest() : served(folder.Path("served")), server((wxFileName::Mkdir(served), served)) {}
    TempDataFolder folder;
    wxString served;
    LoopbackHttpServer server;
};

TEST_F(HttpClientTest, BodyInMemoryInPiecesOrInAPrivateFile) {
    ASSERT_TRUE(server.IsRunning());
    // 300 * 1024 + 3 = 307203 bytes. The different ending shows up a body that was cut short.
    std::string big(300 * 1024, 'x');
    big += "end";
    WriteBytes(served + "/big.bin", big);

    platform::HttpRequest memory;
    memory.SetUrl(server.Address() + "/big.bin");
    ASSERT_EQ(RunToEnd(memory), State::Completed);
    EXPECT_EQ(memory.GetBody(), big);
    EXPECT_EQ(memory.GetStatus(), 200);
    EXPECT_EQ(memory.GetBytesExpected(), static_cast<std::int64_t>(big.size()));

    std::string pieces;
    int calls = 0;
    platform::HttpRequest handled;
    handled.SetUrl(server.Address() + "/big.bin");
    handled.SetDataHandler([&](const char* d, size_t n) {
        pieces.append(d, n);
        ++calls;
    });
    ASSERT_EQ(RunToEnd(handled), State::Completed);
    EXPECT_EQ(pieces, big);
    // More than one call shows that the body was handed over in pieces and not collected first.
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(handled.GetBody().empty());

    wxString target = folder.Path("download.bin");
    // The target already exists with mode 0644: the download has to replace its content and also
    // narrow its mode to 0600.
    WriteBytes(target, "older and longer content than nothing");
    ::chmod(target.utf8_str(), 0644);
    platform::HttpRequest file;
    file.SetUrl(server.Address() + "/big.bin");
    file.SetTargetFile(target);
    ASSERT_EQ(RunToEnd(file), State::Completed);
    EXPECT_EQ(ReadBytes(target), big);
    struct stat st {};
    ASSERT_EQ(::stat(target.utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(file.GetBytesReceived(), static_cast<std::int64_t>(big.size()));
}

TEST_F(HttpClientTest, FailuresAreReported) {
    ASSERT_TRUE(server.IsRunning());
    WriteBytes(served + "/small.txt", "0123456789");

    platform::HttpRequest missing;
    missing.SetUrl(server.Address() + "/nothing-here");
    // An answered 404 counts as a failure, yet its status stays readable.
    EXPECT_EQ(RunToEnd(missing), State::Failed);
    EXPECT_EQ(missing.GetStatus(), 404);
    EXPECT_FALSE(missing.GetErrorText().empty());

    platform::HttpRequest tooBig;
    tooBig.SetUrl(server.Address() + "/small.txt");
    // The limit of 5 is below the 10 bytes served, so the request must fail.
    tooBig.SetMaxBodyBytes(5);
    EXPECT_EQ(RunToEnd(tooBig), State::Failed);

    // Nothing listens on port 1 of the loopback.
    platform::HttpRequest refused;
    refused.SetUrl("http://127.0.0.1:1/x");
    EXPECT_EQ(RunToEnd(refused), State::Failed);

    platform::HttpRequest notHttp;
    notHttp.SetUrl("file:///etc/passwd");
    EXPECT_EQ(RunToEnd(notHttp), State::Failed);
    EXPECT_TRUE(notHttp.GetBody().empty());
}

TEST_F(HttpClientTest, HeadOnlyProvesExistenceWithoutTheBody) {
    ASSERT_TRUE(server.IsRunning());
    WriteBytes(served + "/a.zip", std::string(1000, 'z'));
    platform::HttpRequest probe;
    probe.SetUrl(server.Address() + "/a.zip");
    probe.SetHeadOnly(true);
    EXPECT_EQ(RunToEnd(probe), State::Completed);
    EXPECT_TRUE(probe.GetBody().empty());
    // The same object is started again after it completed, this time for a file that does not
    // exist.
    probe.SetUrl(server.Address() + "/b.zip");
    EXPECT_EQ(RunToEnd(probe), State::Failed);
}

TEST_F(HttpClientTest, CancelEndsTheRequest) {
    ASSERT_TRUE(server.IsRunning());
    WriteBytes(served + "/small.txt", "0123456789");
    platform::HttpRequest request;
    request.SetUrl(server.Address() + "/small.txt");
    ASSERT_TRUE(request.Start());
    // Cancelled before the first poll; a later poll must not bring the request back to Active.
    request.Cancel();
    EXPECT_EQ(request.GetState(), State::Cancelled);
    EXPECT_EQ(request.Poll(), State::Cancelled);
}

} // namespace
