// HTTP(S) GET requests on libcurl, driven from the GUI thread: the caller starts a request and
// calls Poll() from a timer; nothing blocks and no thread of ours is started. TLS peers and host
// names are always verified.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <wx/string.h>

namespace platform {

class HttpRequest {
public:
    enum class State { Idle, Active, Completed, Failed, Cancelled };
    // Where the body goes: kept in memory, handed to a data handler as it arrives, or written to
    // a file created private to the user (mode 0600).
    using DataHandler = std::function<void(const char* data, size_t size)>;

    HttpRequest();
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    void SetUrl(const wxString& url) { m_url = url; }
    // Asks only for the headers (HEAD): proves that the resource exists.
    void SetHeadOnly(bool headOnly) { m_headOnly = headOnly; }
    void SetDataHandler(DataHandler handler) { m_dataHandler = std::move(handler); }
    void SetTargetFile(const wxString& path) { m_targetFile = path; }
    // A body larger than this fails the request (0: no limit).
    void SetMaxBodyBytes(std::int64_t bytes) { m_maxBytes = bytes; }

    // Starts the transfer; false (and state Failed) when it cannot even begin.
    bool Start();
    // Moves the transfer on with what the network has ready, without waiting, and returns the state.
    // A response status of 400 or more counts as a failure.
    State Poll();
    void Cancel();

    State GetState() const { return m_state; }
    std::int64_t GetBytesReceived() const { return m_received; }
    // The announced length of the body, or -1 when the server did not give it.
    std::int64_t GetBytesExpected() const;
    long GetStatus() const { return m_status; }
    // The body when no data handler and no target file were set.
    const std::string& GetBody() const { return m_body; }
    wxString GetErrorText() const { return m_error; }

private:
    static size_t WriteCallback(char* data, size_t size, size_t count, void* self);
    size_t Write(const char* data, size_t size);
    void Finish(State state, const wxString& error);
    void Release();

    wxString m_url;
    bool m_headOnly = false;
    DataHandler m_dataHandler;
    wxString m_targetFile;
    std::int64_t m_maxBytes = 0;

    void* m_multi = nullptr;
    void* m_easy = nullptr;
    int m_fd = -1;
    State m_state = State::Idle;
    std::int64_t m_received = 0;
    std::int64_t m_expected = -1;
    long m_status = 0;
    std::string m_body;
    wxString m_error;
    bool m_writeFailed = false;
    char m_curlError[256] = {};
};

} // namespace platform
