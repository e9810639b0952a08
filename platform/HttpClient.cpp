/*
 * Runs one HTTP transfer per object through libcurl's multi interface, with the library's
 * functions looked up at run time. Start prepares the file and the handles, and Poll then has to
 * be called repeatedly, since data moves only inside it. During Poll libcurl calls WriteCallback,
 * which passes each block to Write and so to the file, the data handler or the memory body. Every
 * ending goes through Finish, which records the state, closes the file and frees the handles.
 */
#include "platform/HttpClient.h"
#include "platform/SharedLibrary.h"

#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/stopwatch.h>

namespace platform {

namespace {

// libcurl's calls, from the library loaded on the first request.
struct Curl {
    // Members are initialised in the order they are declared, so the library must stay first and
    // the flag last. One missing symbol makes Ok() false, and global_init is then not called.
    platform::SharedLibrary library{QX_CURL_SONAME};
    decltype(&::curl_global_init) global_init = library.Symbol<decltype(global_init)>("curl_global_init");
    decltype(&::curl_easy_init) easy_init = library.Symbol<decltype(easy_init)>("curl_easy_init");
    decltype(&::curl_easy_setopt) easy_setopt = library.Symbol<decltype(easy_setopt)>("curl_easy_setopt");
    decltype(&::curl_easy_getinfo) easy_getinfo = library.Symbol<decltype(easy_getinfo)>("curl_easy_getinfo");
    decltype(&::curl_easy_strerror) easy_strerror = library.Symbol<decltype(easy_strerror)>("curl_easy_strerror");
    decltype(&::curl_easy_cleanup) easy_cleanup = library.Symbol<decltype(easy_cleanup)>("curl_easy_cleanup");
    decltype(&::curl_multi_init) multi_init = library.Symbol<decltype(multi_init)>("curl_multi_init");
    decltype(&::curl_multi_add_handle) multi_add_handle =
        library.Symbol<decltype(multi_add_handle)>("curl_multi_add_handle");
    decltype(&::curl_multi_remove_handle) multi_remove_handle =
        library.Symbol<decltype(multi_remove_handle)>("curl_multi_remove_handle");
    decltype(&::curl_multi_perform) multi_perform = library.Symbol<decltype(multi_perform)>("curl_multi_perform");
    decltype(&::curl_multi_info_read) multi_info_read =
        library.Symbol<decltype(multi_info_read)>("curl_multi_info_read");
    decltype(&::curl_multi_cleanup) multi_cleanup = library.Symbol<decltype(multi_cleanup)>("curl_multi_cleanup");
    bool initialised = library.Ok() && global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
};

// Loaded and initialised once, on the first request, by whichever thread makes it.
Curl& TheCurl() {
    // The language guarantees that a local static is built once even if several threads arrive
    // together; the others wait.
    static Curl curl;
    return curl;
}

bool IsHttpsUrl(const wxString& url) {
    return url.Lower().StartsWith("https://");
}

} // namespace

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest() {
    Release();
}

void HttpRequest::Release() {
    // Handles exist only once the library was loaded.
    if (m_easy || m_multi) {
        Curl& curl = TheCurl();
        // libcurl wants the easy handle taken out of the multi handle before either is cleaned up.
        if (m_easy && m_multi) curl.multi_remove_handle(static_cast<CURLM*>(m_multi), static_cast<CURL*>(m_easy));
        if (m_easy) curl.easy_cleanup(static_cast<CURL*>(m_easy));
        if (m_multi) curl.multi_cleanup(static_cast<CURLM*>(m_multi));
    }
    // Clearing the members makes a second call harmless, as when the destructor runs after Finish.
    m_easy = nullptr;
    m_multi = nullptr;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

bool HttpRequest::Start() {
    // Drops what an earlier run still holds, so one object can be started again; the URL and the
    // other settings are kept.
    Release();
    m_state = State::Active;
    m_received = 0;
    m_expected = -1;
    m_status = 0;
    m_body.clear();
    m_error.clear();
    m_writeFailed = false;
    m_curlError[0] = '\0';

    if (!m_targetFile.empty()) {
        // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link. The mode
        // given here counts only when the file is newly created.
        m_fd = ::open(m_targetFile.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            Finish(State::Failed, wxString::FromUTF8(std::strerror(errno)));
            return false;
        }
        // An earlier file of that name may have had wider permissions.
        ::fchmod(m_fd, 0600);
    }

    Curl& curl = TheCurl();
    if (!curl.initialised) {
        Finish(State::Failed, "libcurl could not be loaded: " + wxString::FromUTF8(curl.library.Error()));
        return false;
    }
    CURL* easy = curl.easy_init();
    CURLM* multi = curl.multi_init();
    m_easy = easy;
    m_multi = multi;
    if (!easy || !multi) {
        Finish(State::Failed, "libcurl could not be initialised");
        return false;
    }
    // A local string is enough, because libcurl copies the text of string options.
    std::string url(m_url.utf8_str());
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Never let a redirect leave HTTPS once there.
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, IsHttpsUrl(m_url) ? "https" : "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A status of 400 or more ends the transfer with an error, so the server's error page is not
    // delivered as the body.
    curl.easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    // A transfer that stalls ends as a failure instead of waiting for ever.
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
    curl.easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    // libcurl keeps this pointer and the one to the object below, so the object must stay at its
    // address while the handle lives; copying is deleted in the class.
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, m_curlError);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::WriteCallback);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (m_headOnly) curl.easy_setopt(easy, CURLOPT_NOBODY, 1L);
    // This refuses a body whose announced length is too large; Write counts the bytes for those
    // with no announced length.
    if (m_maxBytes > 0)
        curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxBytes));
    if (curl.multi_add_handle(multi, easy) != CURLM_OK) {
        Finish(State::Failed, "libcurl could not start the request");
        return false;
    }
    // Nothing has been sent yet: the first Poll begins the connection.
    return true;
}

size_t HttpRequest::WriteCallback(char* data, size_t size, size_t count, void* self) {
    return static_cast<HttpRequest*>(self)->Write(data, size * count);
}

size_t HttpRequest::Write(const char* data, size_t size) {
    // Returning less than the block's size tells libcurl to abort. With a limit of 1000 and 900
    // received, a block of 200 would make 1100, so none of it is stored.
    if (m_maxBytes > 0 && m_received + static_cast<std::int64_t>(size) > m_maxBytes) return 0;
    if (m_fd >= 0) {
        size_t done = 0;
        // write may take only part of the block, so the loop goes on from where it stopped; an
        // interrupted call is repeated.
        while (done < size) {
            ssize_t n = ::write(m_fd, data + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                m_writeFailed = true;
                return 0;
            }
            done += static_cast<size_t>(n);
        }
    } else if (m_dataHandler) {
        m_dataHandler(data, size);
    } else {
        m_body.append(data, size);
    }
    m_received += static_cast<std::int64_t>(size);
    return size;
}

std::int64_t HttpRequest::GetBytesExpected() const {
    // While the handle lives libcurl is asked directly, and it gives -1 for an unknown length.
    // Afterwards the value saved by Poll is returned.
    if (m_easy) {
        curl_off_t length = -1;
        if (TheCurl().easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
            CURLE_OK)
            return length;
    }
    return m_expected;
}

HttpRequest::State HttpRequest::Poll() {
    if (m_state != State::Active) return m_state;
    auto* multi = static_cast<CURLM*>(m_multi);
    Curl& curl = TheCurl();
    // Take what is ready, for a few milliseconds at most, so that a timer tick never blocks the window.
    wxStopWatch budget;
    int running = 1;
    do {
        std::int64_t before = m_received;
        if (curl.multi_perform(multi, &running) != CURLM_OK) {
            Finish(State::Failed, "libcurl failed");
            return m_state;
        }
        // A round that brought no new bytes means the network has nothing ready, so the rest waits
        // for the next Poll.
        if (m_received == before) break;
    } while (running && budget.Time() < 20);

    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURLcode code = msg->data.result;
        curl.easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_RESPONSE_CODE, &m_status);
        // Must be read before Finish, which frees the handle that knows the length.
        m_expected = GetBytesExpected();
        if (code == CURLE_OK && m_status < 400) {
            Finish(State::Completed, wxString());
        } else {
            // The most specific reason comes first: our own write failure, which libcurl would
            // report only in general terms, then its detailed message, then the standard text for
            // the code.
            wxString text = m_writeFailed    ? wxString("the file could not be written")
                            : m_curlError[0] ? wxString::FromUTF8(m_curlError)
                                             : wxString::FromUTF8(curl.easy_strerror(code));
            Finish(State::Failed, text);
        }
    }
    return m_state;
}

void HttpRequest::Cancel() {
    // A request that has already ended keeps its result.
    if (m_state == State::Active) Finish(State::Cancelled, "cancelled");
}

void HttpRequest::Finish(State state, const wxString& error) {
    m_state = state;
    m_error = error;
    if (m_fd >= 0) {
        // close can report a write error that was held back until then, so a transfer that looked
        // complete may still turn into a failure.
        if (::close(m_fd) != 0 && state == State::Completed) {
            m_state = State::Failed;
            m_error = "the file could not be written";
        }
        // Marks the descriptor as closed so that Release does not close the same number again.
        m_fd = -1;
    }
    // The handles go now; the counts and the status stay readable.
    Release();
}

} // namespace platform
