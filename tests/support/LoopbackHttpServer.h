// A plain HTTP server on 127.0.0.1 and a free port, serving the files of one folder, for the
// tests of the update check. It runs as a child process (python3) and ends with the object.
#pragma once

#include <sys/types.h>
#include <wx/string.h>

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(const wxString& rootFolder);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool IsRunning() const { return m_port > 0; }
    // "http://127.0.0.1:<port>"
    wxString Address() const;

private:
    pid_t m_pid = -1;
    int m_port = 0;
    wxString m_scriptFolder;
};
