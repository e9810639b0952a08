/*
 * Runs a small Python web server as a child process and talks to it through files in a temporary
 * folder. The constructor writes the script there, starts it and waits for the port file, whose
 * number Address() puts in the URL. Rules travel to the server through a control file it reads
 * again at each request, and the requested paths come back through a log file. The destructor ends
 * the process before it removes the folder.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

extern char** environ;

namespace {

// The port number is written to a ".tmp" file and renamed, so the waiting constructor can't read
// half a number. A path is logged before its rules are looked up, so held and refused requests are
// recorded too. A hold wins over a status for the same path, and among several statuses the last
// line wins. Each request has its own thread: one held for 120 s doesn't keep the others waiting.
const char* const kServerScript = R"PY(
import functools, http.server, os, sys, time
root, port_file = sys.argv[1], sys.argv[2]
control_file, log_file = port_file + ".control", port_file + ".log"
def rules():
    status, hold = {}, set()
    try:
        with open(control_file) as f:
            for line in f:
                kind, _, rest = line.rstrip("\n").partition(" ")
                if kind == "status":
                    code, _, path = rest.partition(" ")
                    status[path] = int(code)
                elif kind == "hold":
                    hold.add(rest)
    except FileNotFoundError:
        pass
    return status, hold
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def answer(self, send):
        with open(log_file, "a") as f:
            f.write(self.path + "\n")
        status, hold = rules()
        if self.path in hold:
            time.sleep(120)
            return
        if self.path in status:
            self.send_error(status[self.path])
            return
        send()
    def do_GET(self):
        self.answer(super().do_GET)
    def do_HEAD(self):
        self.answer(super().do_HEAD)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=root))
server.daemon_threads = True
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
)PY";

} // namespace

LoopbackHttpServer::LoopbackHttpServer(const wxString& rootFolder) : m_root(rootFolder) {
    char tmpl[] = "/tmp/qx-http-XXXXXX";
    // After a failure here or at the spawn, the port stays 0, so IsRunning() is false, and the pid
    // stays -1, so the destructor kills nothing.
    if (!mkdtemp(tmpl)) return;
    m_scriptFolder = wxString::FromUTF8(tmpl);
    std::string script = std::string(tmpl) + "/server.py";
    std::string portFile = std::string(tmpl) + "/port";
    std::ofstream(script) << kServerScript;
    std::string root(rootFolder.utf8_str());
    const char* argv[] = {"python3", script.c_str(), root.c_str(), portFile.c_str(), nullptr};
    if (posix_spawnp(&m_pid, "python3", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        m_pid = -1;
        return;
    }
    // Python may take seconds to start on a loaded machine (tests run side by side): up to 30 s.
    for (int i = 0; i < 3000 && m_port == 0; ++i) {
        // Opened anew at each turn, since the file doesn't exist until the rename.
        std::ifstream in(portFile);
        if (!(in >> m_port)) m_port = 0;
        if (m_port == 0) wxMilliSleep(10);
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        // A signal may interrupt the wait, which is then taken up again.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!m_scriptFolder.empty()) wxFileName::Rmdir(m_scriptFolder, wxPATH_RMDIR_RECURSIVE);
}

void LoopbackHttpServer::AddRule(const std::string& line) {
    // Appending keeps the earlier rules. The temporary stream closes at the end of the statement,
    // so a request made after the return finds the rule.
    std::ofstream(std::string(m_scriptFolder.utf8_str()) + "/port.control", std::ios::app) << line << "\n";
}

void LoopbackHttpServer::AnswerWithStatus(const wxString& path, int status) {
    // Status 404 for "/a.html" gives "status 404 /a.html"; the path comes last because the script
    // takes all that follows the code.
    AddRule("status " + std::to_string(status) + " " + std::string(path.utf8_str()));
}

void LoopbackHttpServer::HoldWithoutAnswer(const wxString& path) {
    AddRule("hold " + std::string(path.utf8_str()));
}

wxArrayString LoopbackHttpServer::RequestedPaths() const {
    wxArrayString paths;
    // Before the first request there is no log, and the list stays empty.
    std::ifstream in(std::string(m_scriptFolder.utf8_str()) + "/port.log");
    std::string line;
    while (std::getline(in, line))
        paths.Add(wxString::FromUTF8(line));
    return paths;
}

wxString LoopbackHttpServer::Address() const {
    return wxString::Format("http://127.0.0.1:%d", m_port);
}

void LoopbackHttpServer::Serve(const wxString& path, const std::string& body) const {
    const wxString file = m_root + path;
    wxFileName::Mkdir(wxFileName(file).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(std::string(file.utf8_str()), std::ios::binary) << body;
}
