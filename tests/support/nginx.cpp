/*
 * Runs nginx from a configuration written into a temporary folder, and reads its access log back
 * as records. Starting picks two free ports, one for content and one for control, and retries with
 * new ones if nginx fails. Before the log is read, a request to the control port makes sure that
 * earlier answers have been logged.
 */
#include "support/nginx.h"

#include <unistd.h>

#include <thread>

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "support/loopback.h"

namespace Testing {

using namespace Tessaroc;

Nginx::Nginx(Options options) : m_options(std::move(options)) {
  if (m_options.root.empty()) std::filesystem::create_directory(m_options.root = m_folder / "root");
  if (m_options.tls) m_certificate.emplace();
  // Another process may take a port between our look and nginx's bind.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Each try picks new ports, writes the configuration anew and replaces the process of the last
    // one.
    if (TryStart()) return;
  }
  throw std::runtime_error("nginx does not start");
}

std::string Nginx::Configuration() const {
  // Doubled braces come out as single ones. The control server has its access log off, so its
  // requests do not turn up in TakeLog.
  constexpr std::string_view kPattern = R"(
    daemon off; master_process off; pid nginx.pid; error_log stderr notice;
    events {{ worker_connections 512; }}
    http {{
      client_body_temp_path temp; proxy_temp_path temp; fastcgi_temp_path temp; uwsgi_temp_path temp; scgi_temp_path temp;
      error_log error.log; sendfile on; keepalive_requests 100000;
      log_format fields escape=none '$request_method $request_uri $status $http_range $connection';
      server {{ listen 127.0.0.1:{0}; access_log off; return 204; }}
      server {{ listen 127.0.0.1:{1} {2}; access_log access.log fields; root "{3}"; limit_rate {4}; {5} }}
    }})";
  // This continues the `listen` line: "ssl;" ends it, and the semicolon in the pattern ends the
  // last directive. Without TLS that semicolon closes `listen` itself.
  const std::string tls = m_certificate ? Format("ssl; ssl_certificate {0}; ssl_certificate_key {1}",
                                                 m_certificate->File(), m_certificate->KeyFile())
                                        : "";
  return Format(kPattern, m_controlPort, m_port, tls, Root(), m_options.bytesPerSecond, m_options.directives);
}

bool Nginx::TryStart() {
  m_port = Loopback::FreePort();
  m_controlPort = Loopback::FreePort();
  WriteFile(m_folder / "nginx.conf", Configuration());
  // Only root has it on the search path.
  const std::string program = FileExists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "nginx";
  m_process.emplace(std::vector<std::string>{program, "-p", m_folder.Path(), "-c", "nginx.conf", "-e", "stderr"});
  // The loop also ends when nginx exits and its output closes, which counts as a failed start.
  while (const auto line = m_process->ReadLine()) {
    // Its first notice comes once the ports are bound.
    if (Contains(*line, "[notice]")) return true;
    std::fprintf(stderr, "%s\n", line->c_str());
    if (Contains(*line, "[emerg]")) break;
  }
  return false;
}

void Nginx::Put(std::string_view name, std::string_view content) const {
  WriteFile(Format("{0}/{1}", Root(), name), content);
}

std::string Nginx::Url(std::string_view path) const {
  return Format("{0}://127.0.0.1:{1}{2}", m_options.tls ? "https" : "http", m_port, path);
}

// A request is logged after its answer has gone out. There is one thread, so a later answer proves the line written.
void Nginx::AwaitPendingWork() const {
  const int connection = Loopback::Connect(m_controlPort);
  // nginx closes an HTTP/1.0 connection after its answer, and that ends the read loop below.
  Loopback::SendAll(connection, "GET / HTTP/1.0\r\n\r\n");
  char answer[512];
  while (read(connection, answer, sizeof answer) > 0) continue;
  close(connection);
}

std::vector<Nginx::Access> Nginx::TakeLog() {
  AwaitPendingWork();
  const std::string text = ReadTextFile(m_folder / "access.log").substr(m_logTaken);
  // Remembers how far the log was read: after 100 bytes on one call and 160 on the next, only the
  // last 60 are parsed.
  m_logTaken += text.size();
  std::vector<Access> log;
  for (const std::string_view line : Split(text, '\n')) {
    const auto fields = Split(line, ' ');
    // Skips the empty piece after the last newline. A request without a range still has five
    // fields, the fourth of them empty.
    if (fields.size() != 5) continue;
    log.push_back({std::string(fields[0]), std::string(fields[1]), ParseNumber<int>(fields[2]).value(),
                   std::string(fields[3]), ParseNumber<int>(fields[4]).value()});
  }
  return log;
}

}  // namespace Testing
