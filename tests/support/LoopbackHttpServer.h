// A plain HTTP server on 127.0.0.1 and a free port, serving the files of one folder, for the
// tests of the web pages the program reads. It runs as a child process (python3) and ends with
// the object. A path can be made to answer with an error status or never to answer, and the
// server records every path it was asked for.
#pragma once

#include <string>
#include <sys/types.h>
#include <wx/arrstr.h>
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

    // Writes the page answered for that path (beginning with "/"), its folders made as needed.
    void Serve(const wxString& path, const std::string& body) const;

    // Rules for later requests of exactly that path (as sent, percent-encoded).
    void AnswerWithStatus(const wxString& path, int status);
    void HoldWithoutAnswer(const wxString& path);
    // Every path asked for so far, in order.
    wxArrayString RequestedPaths() const;

private:
    void AddRule(const std::string& line);

    wxString m_root;
    pid_t m_pid = -1;
    int m_port = 0;
    wxString m_scriptFolder;
};
