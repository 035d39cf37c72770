#include "support/certificate.h"

#include "support/process.h"

namespace Testing {

Certificate::Certificate() {
  const Outcome made =
      RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
                  "/CN=test", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", KeyFile(), "-out", File()});
  if (made.exitCode != 0) throw std::runtime_error("openssl: " + made.output);
}

}  // namespace Testing
